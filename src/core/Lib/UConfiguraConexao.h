// Configures the shared layer's connections the same way the database service does:
// host text split into host and port (3306 by default), credentials, the connect
// time-out of the service. No login prompt exists, so none is ever shown.
#pragma once

#include "Lib/UGlobalConnection.h"

#include <QString>

class TConfiguraConexao {
public:
  TConfiguraConexao() = delete;

  static void Configurar(TGlobalConnection &Connection, const QString &AHost, const QString &ADataBaseName,
                         const QString &AUserName, const QString &APassword);
};
