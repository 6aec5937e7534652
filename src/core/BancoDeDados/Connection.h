// An open connection to a MySQL or MariaDB server, made by TDatabase::GetConnection
// and owned by the caller. Used by one thread at a time.
#pragma once

#include "Service/ConnectionParam.h"

#include <memory>

class TConnection {
public:
  ~TConnection();
  TConnection(const TConnection &) = delete;
  TConnection &operator=(const TConnection &) = delete;

  IConnectionParamPtr Param() const { return FParam; }
  void *Handle() const { return FHandle; } // the library's MYSQL*
  void Close();
  bool Connected() const { return FHandle != nullptr; }

private:
  friend class TDatabase;
  TConnection(IConnectionParamPtr Param, void *Handle);
  IConnectionParamPtr FParam;
  void *FHandle = nullptr;
};

using TConnectionPtr = std::unique_ptr<TConnection>;
