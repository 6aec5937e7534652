// The installer's only road to a MySQL or MariaDB server (MariaDB Connector/C).
// Every connection goes over TCP and is owned by the caller; queries are buffered
// results owned by the caller. Failures raise EDAError with the server's or the
// client library's error number.
#pragma once

#include "BancoDeDados/Connection.h"
#include "BancoDeDados/Query.h"
#include "Service/ConnectionParam.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>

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

  // Runs Value (no parameters) and hands the first column of its first row to Receber
  // straight from the client library's buffer, without a copy, so that a large value
  // (a piece of a package) is held once, by the library; the pointer is valid during
  // the call only (null and 0 for NULL). The other rows are read and dropped. False
  // when there is no row. An error of Receber passes through, the result freed.
  static bool GetBlob(TConnection &Conn, const QString &Value,
                      const std::function<void(const char *Dados, qint64 Tamanho)> &Receber);
  // The connection's socket, for a watch that must end a read that waits on it (-1 when
  // closed).
  static std::intptr_t Socket(const TConnection &Conn);

  static bool IsAutenticationError(qint32 ConnectionErrorCode);
  // True for the client library's numbers of a connection that could not be made, was
  // lost or timed out (2002, 2003, 2006, 2013, 2055...), and the server's of a
  // connection it ended: nothing about what the statement asked for can be told then.
  static bool IsConexaoPerdida(qint32 ErrorCode);
  static bool IsTableNotExists(const std::exception &Error);

  // The installation log table (statements in Types/InstallLogSql.h): created on the
  // first save.
  static void CreateTableLog(TConnection &Conn);
  static void SaveLog(TConnection &Conn, IInstallLog &InstallLog);
};
