// The installer's only road to a MySQL or MariaDB server (MariaDB Connector/C).
// Every connection goes over TCP and is owned by the caller; queries are buffered
// results owned by the caller. Failures raise EDAError with the server's or the
// client library's error number.
#pragma once

#include "Service/Connection.h"
#include "Service/ConnectionParam.h"
#include "Service/Query.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class IInstallLog;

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

  // The installation log table (statements in Types/InstallLogSql.h): created on the
  // first save.
  static void CreateTableLog(TConnection &Conn);
  static void SaveLog(TConnection &Conn, IInstallLog &InstallLog);
};
