/*
 * Hands the four connection settings to TConnectionParam::Get and installs the result on
 * Connection, which closes any open link first.
 */
#include "Lib/UConfiguraConexao.h"

void TConfiguraConexao::Configurar(TGlobalConnection &Connection, const QString &AHost,
                                   const QString &ADataBaseName, const QString &AUserName,
                                   const QString &APassword) {
  Connection.SetParam(TConnectionParam::Get(AHost, ADataBaseName, AUserName, APassword));
}
