/*
 * Pairs a replaceable set of parameters with a lazily opened TConnection. Open and SetParam first
 * drop the current link, Conexao opens one on demand, and Query closes the link when the client
 * error code says the server is gone.
 */
#include "Lib/UGlobalConnection.h"

#include "Exceptions.h"

TGlobalConnection::TGlobalConnection(IConnectionParamPtr Param) : FParam(std::move(Param)) {}

void TGlobalConnection::SetParam(IConnectionParamPtr Param) {
  Close();
  FParam = std::move(Param);
}

void TGlobalConnection::Open() {
  Close();
  // Checked after Close, so an Open that fails here still leaves the object disconnected.
  if (!FParam)
    throw Exception(QStringLiteral("Conexão sem parâmetros."));
  FConexao = TDatabase::GetConnection(FParam);
}

void TGlobalConnection::Close() { FConexao.reset(); }

TConnection &TGlobalConnection::Conexao() {
  if (!FConexao)
    Open();
  return *FConexao;
}

TQueryPtr TGlobalConnection::Query(const QString &Sql, const QVariantList &Params) {
  try {
    return Params.isEmpty() ? TDatabase::Get(Conexao(), Sql) : TDatabase::Get(Conexao(), Sql, Params);
  } catch (const EDAError &E) {
    // Codes 2006, 2013 and 2055 close the link so the next query reconnects; any other code keeps
    // it open.
    if (IsConexaoPerdida(E.ErrorCode()))
      Close();
    throw;
  }
}

bool TGlobalConnection::IsConexaoPerdida(int ErrorCode) {
  return ErrorCode == 2006 || ErrorCode == 2013 || ErrorCode == 2055;
}
