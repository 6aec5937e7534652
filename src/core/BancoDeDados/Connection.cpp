/*
 * Owns one MYSQL handle. Close nulls it, so the destructor or a repeated Close does nothing more.
 */
#include "BancoDeDados/Connection.h"

#include "BancoDeDados/MariaDb.h"

TConnection::TConnection(IConnectionParamPtr Param, void *Handle)
    : FParam(std::move(Param)), FHandle(Handle) {}

TConnection::~TConnection() { Close(); }

void TConnection::Close() {
  if (FHandle)
    mysql_close(static_cast<MYSQL *>(FHandle));
  FHandle = nullptr;
}
