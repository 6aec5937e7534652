/*
 * Runs one statement through the prepared-statement protocol. TSqlParametros turns the ":name"
 * markers into placeholders, and the parameter count is checked before and after preparing. Each
 * QVariant is bound through a TParametro that holds its storage, and the statement is then
 * executed. Without result metadata, only the affected-row count is returned. Otherwise Ler
 * buffers the whole result, binds one TColuna per column and fetches row by row, re-reading
 * truncated text through Completar. Non-float columns arrive as text and are turned into QVariants
 * by Valor.
 */
#include "BancoDeDados/MariaDb.h"
#include "BancoDeDados/SqlParametros.h"
#include "Exceptions.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <memory>

namespace MariaDb {
namespace {

// Deleter that closes the statement on every exit path, including when Falhar throws after it was
// created.
struct TFechaStmt {
  void operator()(MYSQL_STMT *Stmt) const { mysql_stmt_close(Stmt); }
};
using TStmtPtr = std::unique_ptr<MYSQL_STMT, TFechaStmt>;

// Storage of one bound parameter; it must stay put while the statement runs.
struct TParametro {
  QByteArray Bytes;
  qint64 Inteiro = 0;
  double Real = 0;
  MYSQL_TIME Tempo{};
  // B.length points here, so this field must stay at the same address until mysql_stmt_execute has
  // run.
  unsigned long Tamanho = 0;
};

void Tempo(MYSQL_TIME &T, const QDate &D, const QTime &H, enum_mysql_timestamp_type Tipo) {
  std::memset(&T, 0, sizeof T);
  if (D.isValid()) {
    T.year = unsigned(D.year());
    T.month = unsigned(D.month());
    T.day = unsigned(D.day());
  }
  if (H.isValid()) {
    T.hour = unsigned(H.hour());
    T.minute = unsigned(H.minute());
    T.second = unsigned(H.second());
    T.second_part = static_cast<unsigned long>(H.msec()) * 1000;
  }
  T.time_type = Tipo;
}

// The bind holds pointers into P, and Bytes is moved into P so the data lives exactly as long as
// the bound parameter.
void Texto(TParametro &P, MYSQL_BIND &B, QByteArray Bytes, enum_field_types Tipo) {
  P.Bytes = std::move(Bytes);
  P.Tamanho = static_cast<unsigned long>(P.Bytes.size());
  B.buffer_type = Tipo;
  B.buffer = P.Bytes.data();
  B.buffer_length = P.Tamanho;
  B.length = &P.Tamanho;
}

// Each QVariant goes with the data type it carries; an invalid or null one is NULL.
void Ligar(const QVariant &V, TParametro &P, MYSQL_BIND &B) {
  // Cleared first, so is_unsigned, length and is_null start at zero in every branch below.
  std::memset(&B, 0, sizeof B);
  if (!V.isValid() || V.isNull()) {
    B.buffer_type = MYSQL_TYPE_NULL;
    return;
  }
  switch (V.typeId()) {
  case QMetaType::Bool:
  case QMetaType::Char:
  case QMetaType::SChar:
  case QMetaType::UChar:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Long:
  case QMetaType::LongLong:
  case QMetaType::ULong:
  case QMetaType::ULongLong:
    P.Inteiro = V.toLongLong();
    B.buffer_type = MYSQL_TYPE_LONGLONG;
    B.buffer = &P.Inteiro;
    // Every integer kind is widened to 64 bits. Only ULong and ULongLong are flagged unsigned for
    // the server.
    B.is_unsigned = V.typeId() == QMetaType::ULongLong || V.typeId() == QMetaType::ULong;
    return;
  case QMetaType::Float:
  case QMetaType::Double:
    P.Real = V.toDouble();
    B.buffer_type = MYSQL_TYPE_DOUBLE;
    B.buffer = &P.Real;
    return;
  case QMetaType::QByteArray:
    Texto(P, B, V.toByteArray(), MYSQL_TYPE_BLOB);
    return;
  case QMetaType::QDate:
    Tempo(P.Tempo, V.toDate(), QTime(), MYSQL_TIMESTAMP_DATE);
    B.buffer_type = MYSQL_TYPE_DATE;
    B.buffer = &P.Tempo;
    return;
  case QMetaType::QTime:
    Tempo(P.Tempo, QDate(), V.toTime(), MYSQL_TIMESTAMP_TIME);
    B.buffer_type = MYSQL_TYPE_TIME;
    B.buffer = &P.Tempo;
    return;
  case QMetaType::QDateTime: {
    // Sent in local time. An invalid QDateTime is bound as NULL instead of a zeroed datetime.
    const QDateTime Local = V.toDateTime().toLocalTime();
    if (!Local.isValid()) {
      B.buffer_type = MYSQL_TYPE_NULL;
      return;
    }
    Tempo(P.Tempo, Local.date(), Local.time(), MYSQL_TIMESTAMP_DATETIME);
    B.buffer_type = MYSQL_TYPE_DATETIME;
    B.buffer = &P.Tempo;
    return;
  }
  default:
    // Any other type, QString included, goes out as its UTF-8 text.
    Texto(P, B, V.toString().toUtf8(), MYSQL_TYPE_STRING);
    return;
  }
}

// Storage of one result column of the current row.
struct TColuna {
  QByteArray Buffer;
  double Real = 0;
  unsigned long Tamanho = 0;
  // Both flags are set by the library on each fetch. Erro marks a value that did not fit Buffer.
  my_bool Nulo = 0;
  my_bool Erro = 0;
};

// FLOAT and DOUBLE are the only types fetched into a double. Preparar, Completar and Ler all
// branch on this same test.
bool IsReal(enum_field_types Tipo) { return Tipo == MYSQL_TYPE_FLOAT || Tipo == MYSQL_TYPE_DOUBLE; }

void Preparar(MYSQL_BIND &B, TColuna &C, const MYSQL_FIELD &Campo) {
  std::memset(&B, 0, sizeof B);
  B.is_null = &C.Nulo;
  B.error = &C.Erro;
  B.length = &C.Tamanho;
  if (IsReal(Campo.type)) {
    B.buffer_type = MYSQL_TYPE_DOUBLE;
    B.buffer = &C.Real;
    return;
  }
  // Every other type comes as its text (dates "YYYY-MM-DD HH:MM:SS") or, binary, as its bytes.
  C.Buffer.resize(qsizetype(std::max<unsigned long>(Campo.max_length, 64) + 1));
  B.buffer_type = MYSQL_TYPE_STRING;
  B.buffer = C.Buffer.data();
  B.buffer_length = static_cast<unsigned long>(C.Buffer.size());
}

// Reads again, into a larger buffer, each column the current row did not fit.
void Completar(MYSQL_STMT *Stmt, std::vector<MYSQL_BIND> &Binds, std::vector<TColuna> &Colunas) {
  for (std::size_t I = 0; I < Colunas.size(); ++I) {
    TColuna &C = Colunas[I];
    // Only text columns that overflowed and are not NULL are read again. Their Tamanho already
    // holds the full length the library reported.
    if (!C.Erro || C.Nulo || Binds[I].buffer_type != MYSQL_TYPE_STRING)
      continue;
    // A 100-byte value that overflowed a 65-byte buffer gets a 101-byte buffer and is fetched
    // again from offset 0.
    C.Buffer.resize(qsizetype(C.Tamanho) + 1);
    Binds[I].buffer = C.Buffer.data();
    Binds[I].buffer_length = static_cast<unsigned long>(C.Buffer.size());
    if (mysql_stmt_fetch_column(Stmt, &Binds[I], unsigned(I), 0) != 0)
      Falhar(Stmt);
  }
  // Binds again so that the moved, larger buffers are the ones the library writes the following
  // rows into.
  if (mysql_stmt_bind_result(Stmt, Binds.data()))
    Falhar(Stmt);
}

TResultado Ler(MYSQL_STMT *Stmt, MYSQL_RES *Meta) {
  const my_bool AtualizaMaximo = 1;
  // Must be set before store_result, or max_length stays unset and Preparar sizes each buffer from
  // 64 bytes alone.
  mysql_stmt_attr_set(Stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &AtualizaMaximo);
  if (mysql_stmt_store_result(Stmt) != 0)
    Falhar(Stmt);
  TResultado R;
  R.TemResultado = true;
  const unsigned int N = mysql_num_fields(Meta);
  const MYSQL_FIELD *Campos = mysql_fetch_fields(Meta);
  std::vector<MYSQL_BIND> Binds(N);
  std::vector<TColuna> Colunas(N);
  for (unsigned int I = 0; I < N; ++I) {
    R.Nomes << QString::fromUtf8(Campos[I].name, qsizetype(Campos[I].name_length));
    Preparar(Binds[I], Colunas[I], Campos[I]);
  }
  // A statement with no columns gets no result bind at all.
  if (N > 0 && mysql_stmt_bind_result(Stmt, Binds.data()))
    Falhar(Stmt);
  R.Linhas.reserve(std::size_t(mysql_stmt_num_rows(Stmt)));
  for (;;) {
    const int Rc = mysql_stmt_fetch(Stmt);
    if (Rc == MYSQL_NO_DATA)
      break;
    // A return of 1 is an error. MYSQL_DATA_TRUNCATED only means that at least one column has its
    // Erro flag set.
    if (Rc == 1)
      Falhar(Stmt);
    if (Rc == MYSQL_DATA_TRUNCATED)
      Completar(Stmt, Binds, Colunas);
    std::vector<QVariant> Linha;
    Linha.reserve(N);
    for (unsigned int I = 0; I < N; ++I) {
      const TColuna &C = Colunas[I];
      if (C.Nulo)
        Linha.emplace_back();
      else if (IsReal(Campos[I].type))
        Linha.emplace_back(C.Real);
      else
        Linha.push_back(Valor(Campos[I], C.Buffer.constData(), C.Tamanho));
    }
    R.Linhas.push_back(std::move(Linha));
  }
  // For a result set, the affected count is the number of rows read.
  R.Afetadas = qint64(R.Linhas.size());
  return R;
}

// Shares error number 2034 for both checks, naming how many markers the statement has and how many
// values were given.
void ConferirQuantidade(qsizetype Marcadores, qsizetype Valores) {
  if (Marcadores != Valores)
    throw EDAError(2034, QStringLiteral("The statement has %1 parameter(s) and %2 value(s) were given")
                             .arg(Marcadores)
                             .arg(Valores));
}

} // namespace

TResultado Executar(MYSQL *Handle, const QString &Sql, const QVariantList &Params) {
  // The first check uses the names found by the conversion, so a mismatch is refused before any
  // call to the library. The second compares against the server's own count after prepare.
  const TSqlParametros Convertido = TSqlParametros::Converter(Sql);
  ConferirQuantidade(Convertido.Nomes.size(), Params.size());
  TStmtPtr Stmt(mysql_stmt_init(Handle));
  if (!Stmt)
    Falhar(Handle);
  const QByteArray Texto = Convertido.Sql.toUtf8();
  if (mysql_stmt_prepare(Stmt.get(), Texto.constData(), static_cast<unsigned long>(Texto.size())) != 0)
    Falhar(Stmt.get());
  ConferirQuantidade(qsizetype(mysql_stmt_param_count(Stmt.get())), Params.size());

  // Sized once and never grown, so the pointers Ligar stores into the binds stay valid through
  // execute.
  std::vector<TParametro> Valores(std::size_t(Params.size()));
  std::vector<MYSQL_BIND> Binds(std::size_t(Params.size()));
  for (qsizetype I = 0; I < Params.size(); ++I)
    Ligar(Params[I], Valores[std::size_t(I)], Binds[std::size_t(I)]);
  if (!Binds.empty() && mysql_stmt_bind_param(Stmt.get(), Binds.data()))
    Falhar(Stmt.get());
  if (mysql_stmt_execute(Stmt.get()) != 0)
    Falhar(Stmt.get());

  MYSQL_RES *Meta = mysql_stmt_result_metadata(Stmt.get());
  // No metadata and no error means a statement without rows, such as an INSERT or UPDATE, so only
  // its affected count is returned.
  if (!Meta) {
    if (mysql_stmt_errno(Stmt.get()) != 0)
      Falhar(Stmt.get());
    TResultado R;
    R.Afetadas = qint64(mysql_stmt_affected_rows(Stmt.get()));
    return R;
  }
  // Declared after Stmt, so the metadata is freed before the statement is closed, even when Ler
  // throws.
  std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> MetaPtr(Meta, &mysql_free_result);
  return Ler(Stmt.get(), Meta);
}

} // namespace MariaDb
