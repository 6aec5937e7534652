// The connection object of the shared data-access layer. Unlike a TConnection it can
// be reconfigured and opened again: the recovery path points it at another host, and
// the lost-connection dialog reconnects it on a worker thread. A query on a closed
// connection opens it first; an error that means the link is gone closes it, so the
// next query connects afresh. Used by one thread at a time.
#pragma once

#include "Service/ConnectionParam.h"
#include "Service/Database.h"

class TGlobalConnection {
public:
  explicit TGlobalConnection(IConnectionParamPtr Param = nullptr);

  IConnectionParamPtr Param() const { return FParam; }
  // New settings; an open link is closed first.
  void SetParam(IConnectionParamPtr Param);

  // Connects with the current settings (closing an open link first). EDAError on failure.
  void Open();
  void Close();
  bool Connected() const { return FConexao != nullptr; }

  // The open link, connecting first when closed.
  TConnection &Conexao();

  // Runs a query with ":name" parameters bound in order; closes the link when the error
  // says it was lost (the error still propagates).
  TQueryPtr Query(const QString &Sql, const QVariantList &Params);

  // Client errors that mean the server link is gone (2006, 2013, 2055).
  static bool IsConexaoPerdida(int ErrorCode);

private:
  IConnectionParamPtr FParam;
  TConnectionPtr FConexao;
};
