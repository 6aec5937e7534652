// The data-access class of the retail programs, as far as the branch lookup uses it:
// opening a connection with one recovery attempt, running a query with a bounded retry
// after a lost connection, and the reconnection routine with its lost-connection dialog.
//
// Recovery (main thread only; off it there is no second attempt and no retry):
// - a connection that cannot be opened is tried once more with the "ip" settings of
//   sistema_kap.ini (hostname_local, database, usuario, senha); when that fails too,
//   the answer of ReconectarServidorFilialComMensagem decides;
// - a query whose error text says the connection was lost ("lost conne", "cannot
//   connect to server", "unknown mysql server host") is run again, at most
//   MaximoTentativasConsulta times in all, the reconnection routine being called
//   before each new run;
// - every step is written to the data-access log.
// Before the second attempt the database service of the host is confirmed or started
// ("MariaDB", else "MySql", else "MySql4"); skipped where the platform has no service
// control (Linux).
#pragma once

#include "Lib/UGlobalConnection.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

// Shows the lost-connection dialog for Connection and answers true when the connection
// came back. The wizard installs the dialog; without one the routine answers false.
using TApresentadorPerdaConexao = std::function<bool(TGlobalConnection &Connection)>;

class TDao {
public:
  TDao() = delete;

  static constexpr int MaximoTentativasConsulta = 3;

  // A new open connection, owned by the caller; the first connection error propagates
  // when the recovery attempt fails as well.
  static std::unique_ptr<TGlobalConnection> GetConnection(const QString &AHost, const QString &ADataBaseName,
                                                          const QString &AUserName, const QString &APassword);
  // An open query on Connection, owned by the caller. With RaiseException false a
  // failure gives nullptr instead of an error. CacheUpdates has no effect: results are
  // read whole and never written back.
  static TQueryPtr GetDataSet(TGlobalConnection &Connection, const QString &Sql, bool RaiseException,
                              bool CacheUpdates);
  // The same with ":name" parameters bound in order of appearance.
  static TQueryPtr GetDataSet(TGlobalConnection &Connection, const QString &Sql, const QVariantList &Params,
                              bool RaiseException, bool CacheUpdates);

  // The reconnection routine: shows the lost-connection dialog only on the main thread
  // and only inside the retail programs (the running program's path, lower-cased,
  // contains "sistemakap.exe" or "vemar"); otherwise answers false at once.
  static bool ReconectarServidorFilialComMensagem(TGlobalConnection &Connection);
  // True while the lost-connection dialog is open.
  static bool GetRecuperandoConexao();
  // Installs the dialog (the front end does this once at start); returns the previous.
  static TApresentadorPerdaConexao SetApresentadorPerdaConexao(TApresentadorPerdaConexao Apresentador);

  // The error text of a lost connection, as the retry rule reads it.
  static bool IsErroConexaoPerdida(const QString &DescricaoErro);

  // The first step of the reconnection attempt, public for its tests: the database
  // service of Host confirmed running or started, by each of its names in turn.
  static void GarantirServicoBancoDados(const QString &Host);

private:
  static bool RealizarNovaTentativaAbrirConexao(TGlobalConnection &Connection);
  static bool RealizarNovaTentativaConsulta(TGlobalConnection &Connection, const QString &DescricaoErro,
                                            const QString &Sql);
};
