// The installer's only road to a MySQL or MariaDB server (MariaDB Connector/C).
// Every connection goes over TCP and is owned by the caller; queries are buffered
// results owned by the caller. Failures raise EDAError with the server's or the
// client library's error number.
#pragma once

#include "Service/ConnectionParam.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

class IInstallLog;

// An open connection. Used by one thread at a time.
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

// A result set read whole from the server, positioned on its first row.
// Values: NULL is an invalid QVariant; integers are qint64; DECIMAL and text are
// QString; DATE/DATETIME/TIMESTAMP are QDate/QDateTime; binary columns are QByteArray.
class TQuery {
public:
  bool Active() const { return FActive; }
  bool IsEmpty() const { return FRows.empty(); }
  bool Eof() const { return FRow >= FRows.size(); }
  void First() { FRow = 0; }
  void Next() {
    if (FRow < FRows.size())
      ++FRow;
  }
  int RecordCount() const { return int(FRows.size()); }
  int FieldCount() const { return int(FNames.size()); }
  QString FieldName(int Index) const { return FNames.value(Index); }
  int FieldIndex(const QString &Name) const; // -1 when missing (case-insensitive)
  QVariant Field(int Index) const;           // of the current row; invalid at Eof
  QVariant FieldByName(const QString &Name) const;
  void Close();

private:
  friend class TDatabase;
  bool FActive = false;
  QStringList FNames;
  std::vector<std::vector<QVariant>> FRows;
  std::size_t FRow = 0;
};

using TQueryPtr = std::unique_ptr<TQuery>;

class TDatabase {
public:
  static TConnectionPtr GetConnection(const IConnectionParamPtr &Param);
  static bool TryConnection(const IConnectionParamPtr &Param, qint32 &ErrorCode, QString &ErrorMessage);

  // Runs Value and returns its rows; unopened when Value is blank.
  static TQueryPtr Get(TConnection &Conn, const QString &Value);
  // The same with ":name" parameters bound in order of appearance (never pasted).
  static TQueryPtr Get(TConnection &Conn, const QString &Value, const QVariantList &Params);
  static bool GetExists(TConnection &Conn, const QString &Value);
  static QVariant GetValue(TConnection &Conn, const QString &Value);
  static QVariant GetValue(TConnection &Conn, const QString &Value, const QVariantList &Params);
  static qint32 ExecuteSql(TConnection &Conn, const QString &Sql);
  static qint32 ExecuteSql(TConnection &Conn, const QString &Sql, const QVariantList &Params);

  static bool IsAutenticationError(qint32 ConnectionErrorCode);
  static bool IsTableNotExists(const std::exception &Error);

  static void CreateTableLog(TConnection &Conn);
  static void SaveLog(TConnection &Conn, IInstallLog &InstallLog);
};
