/*
 * Implements TDatabase's static calls over the MariaDB client handle that a TConnection holds.
 * Every statement call first passes through the local Handle check, which turns a closed
 * connection into EDAError 2006 before MariaDb::Executar runs. Results are then either copied into
 * a caller-owned TQuery as column names and rows, or reduced to the affected-row count. The error
 * tests only compare numbers. The log calls are built on GetExists, ExecuteSql and GetValue, so
 * they need an open connection and run in this order: check the table, create it, insert, read the
 * new id.
 */
#include "Service/Database.h"

#include "BancoDeDados/MariaDb.h"
#include "Exceptions.h"
#include "Threading/ThreadDaJanela.h"
#include "Types/InstallLog.h"
#include "Types/InstallLogSql.h"

namespace {

// 2006 is one of the numbers IsConexaoPerdida reports as lost, so callers treat a connection
// closed on this side like one the server dropped.
MYSQL *Handle(TConnection &Conn) {
  if (!Conn.Connected())
    throw EDAError(2006, QStringLiteral("The connection is closed"));
  return static_cast<MYSQL *>(Conn.Handle());
}

} // namespace

// ---- TDatabase: connections

TConnectionPtr TDatabase::GetConnection(const IConnectionParamPtr &Param) {
  TThreadDaJanela::ExigirFora("TDatabase::GetConnection");
  MYSQL *Aberta = MariaDb::Conectar(*Param);
  // The new TConnection takes the open handle and a share of Param, so the parameters live as long
  // as the connection does.
  return TConnectionPtr(new TConnection(Param, Aberta));
}

// Opens a connection only to learn whether one can be made, and drops it on return. The outputs
// are reset first, so true always leaves 0 and an empty message. Only EDAError is caught; any
// other exception reaches the caller.
bool TDatabase::TryConnection(const IConnectionParamPtr &Param, qint32 &ErrorCode, QString &ErrorMessage) {
  ErrorCode = 0;
  ErrorMessage.clear();
  try {
    GetConnection(Param);
    return true;
  } catch (const EDAError &E) {
    ErrorCode = E.ErrorCode();
    ErrorMessage = E.Message();
    return false;
  }
}

bool TDatabase::IsAutenticationError(qint32 ConnectionErrorCode) { return ConnectionErrorCode == 1045; }

bool TDatabase::IsConexaoPerdida(qint32 ErrorCode) {
  switch (ErrorCode) {
  case 1053: // the server is shutting down
  case 1152: // aborted connection
  case 1158: // read error from the connection
  case 1159: // read time-out
  case 1160: // write error
  case 1161: // write time-out
  case 1927: // the connection was killed
  case 2001: // no socket
  case 2002: // no connection
  case 2003: // no connection to the host
  case 2004: // no TCP socket
  case 2005: // unknown host
  case 2006: // the server has gone away
  case 2011: // TCP error
  case 2013: // lost during the query
  case 2026: // TLS
  case 2027: // malformed packet
  case 2055: // lost, with the system's reason
    return true;
  default:
    return false;
  }
}

std::intptr_t TDatabase::Socket(const TConnection &Conn) {
  // The handle is read only while connected, so a closed connection gives -1 without touching it.
  if (!Conn.Connected())
    return -1;
  return std::intptr_t(mysql_get_socket(static_cast<MYSQL *>(Conn.Handle())));
}

bool TDatabase::GetBlob(TConnection &Conn, const QString &Value,
                        const std::function<void(const char *Dados, qint64 Tamanho)> &Receber) {
  return MariaDb::LerPrimeiroValor(Handle(Conn), Value, Receber);
}

bool TDatabase::IsTableNotExists(const std::exception &Error) {
  // Any exception that is not an EDAError gives false, whatever its text.
  const auto *E = dynamic_cast<const EDAError *>(&Error);
  return E && E->ErrorCode() == 1146;
}

// ---- TDatabase: statements

TQueryPtr TDatabase::Get(TConnection &Conn, const QString &Value) {
  auto Query = std::make_unique<TQuery>();
  // A blank statement returns the inactive query without checking the connection, so it raises
  // nothing even when the connection is closed.
  if (Value.trimmed().isEmpty())
    return Query;
  MariaDb::TResultado R = MariaDb::Executar(Handle(Conn), Value);
  Query->FNames = std::move(R.Nomes);
  Query->FRows = std::move(R.Linhas);
  // The query is marked open only after the statement ran; a failure in Executar raises before any
  // query is returned.
  Query->FActive = true;
  return Query;
}

TQueryPtr TDatabase::Get(TConnection &Conn, const QString &Value, const QVariantList &Params) {
  auto Query = std::make_unique<TQuery>();
  if (Value.trimmed().isEmpty())
    return Query;
  MariaDb::TResultado R = MariaDb::Executar(Handle(Conn), Value, Params);
  Query->FNames = std::move(R.Nomes);
  Query->FRows = std::move(R.Linhas);
  Query->FActive = true;
  return Query;
}

bool TDatabase::GetExists(TConnection &Conn, const QString &Value) { return !Get(Conn, Value)->IsEmpty(); }

QVariant TDatabase::GetValue(TConnection &Conn, const QString &Value) {
  // Trims before the blank test, and Get then receives the trimmed text.
  const QString Sql = Value.trimmed();
  if (Sql.isEmpty())
    return QVariant();
  return Get(Conn, Sql)->Field(0);
}

QVariant TDatabase::GetValue(TConnection &Conn, const QString &Value, const QVariantList &Params) {
  const QString Sql = Value.trimmed();
  if (Sql.isEmpty())
    return QVariant();
  return Get(Conn, Sql, Params)->Field(0);
}

qint32 TDatabase::ExecuteSql(TConnection &Conn, const QString &Sql) {
  // Unlike Get there is no blank check, so a closed connection raises 2006 even for empty text.
  // The library's affected count is narrowed to qint32.
  return qint32(MariaDb::Executar(Handle(Conn), Sql).Afetadas);
}

qint32 TDatabase::ExecuteSql(TConnection &Conn, const QString &Sql, const QVariantList &Params) {
  return qint32(MariaDb::Executar(Handle(Conn), Sql, Params).Afetadas);
}

// ---- TDatabase: the installation log table, created on the first save

void TDatabase::CreateTableLog(TConnection &Conn) {
  ExecuteSql(Conn, QString::fromLatin1(TInstallLogSql::CriarTabela));
}

void TDatabase::SaveLog(TConnection &Conn, IInstallLog &InstallLog) {
  // Existence is checked on every save, so the first save on a database creates the table.
  if (!GetExists(Conn, QString::fromLatin1(TInstallLogSql::ExisteTabela)))
    CreateTableLog(Conn);
  // The boolean is stored as the single character S or N.
  const QString UsuarioTolv = InstallLog.GetUsuarioTolv() ? QStringLiteral("S") : QStringLiteral("N");
  // Values are bound in order of appearance, so this list must follow the order of the
  // placeholders in the insert statement.
  ExecuteSql(Conn, QString::fromLatin1(TInstallLogSql::Inserir),
             {InstallLog.GetFilialId(), InstallLog.GetUsuarioId(), InstallLog.GetUsuarioNome(), UsuarioTolv,
              InstallLog.GetComputador(), InstallLog.GetDataHora(), InstallLog.GetTipoInstalacao(),
              InstallLog.GetFlags()});
  // Read on the same connection right after the insert. The value goes through text into an int.
  InstallLog.SetLogId(GetValue(Conn, QString::fromLatin1(TInstallLogSql::UltimoLogId)).toString().toInt());
}
