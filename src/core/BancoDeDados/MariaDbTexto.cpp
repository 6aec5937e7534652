#include "BancoDeDados/MariaDb.h"

#include <memory>

namespace MariaDb {
namespace {

TResultado Ler(MYSQL_RES *Res) {
  TResultado R;
  R.TemResultado = true;
  const unsigned int Colunas = mysql_num_fields(Res);
  const MYSQL_FIELD *Campos = mysql_fetch_fields(Res);
  for (unsigned int C = 0; C < Colunas; ++C)
    R.Nomes << QString::fromUtf8(Campos[C].name, qsizetype(Campos[C].name_length));
  R.Linhas.reserve(std::size_t(mysql_num_rows(Res)));
  while (MYSQL_ROW Linha = mysql_fetch_row(Res)) {
    const unsigned long *Tamanhos = mysql_fetch_lengths(Res);
    std::vector<QVariant> Valores;
    Valores.reserve(Colunas);
    for (unsigned int C = 0; C < Colunas; ++C)
      Valores.push_back(Valor(Campos[C], Linha[C], Tamanhos[C]));
    R.Linhas.push_back(std::move(Valores));
  }
  R.Afetadas = qint64(R.Linhas.size());
  return R;
}

// The current result of the connection: rows, or the affected-row count.
TResultado Colher(MYSQL *Handle) {
  MYSQL_RES *Res = mysql_store_result(Handle);
  if (!Res) {
    if (mysql_field_count(Handle) != 0)
      Falhar(Handle);
    TResultado R;
    R.Afetadas = qint64(mysql_affected_rows(Handle));
    return R;
  }
  TResultado R = Ler(Res);
  mysql_free_result(Res);
  return R;
}

// Further results (a CALL gives one more) are read and dropped so the connection stays usable.
void Descartar(MYSQL *Handle) {
  while (mysql_more_results(Handle)) {
    if (mysql_next_result(Handle) > 0)
      Falhar(Handle);
    if (MYSQL_RES *Res = mysql_store_result(Handle))
      mysql_free_result(Res);
  }
}

} // namespace

TResultado Executar(MYSQL *Handle, const QString &Sql) {
  const QByteArray Texto = Sql.toUtf8();
  if (mysql_real_query(Handle, Texto.constData(), Texto.size()) != 0)
    Falhar(Handle);
  TResultado R = Colher(Handle);
  Descartar(Handle);
  return R;
}

// An unbuffered result: the row stays in the connection's network buffer, which the
// library has grown to fit it, and the value is read from there. Whatever is not read
// (further rows) is read and dropped when the result is freed, so that the connection
// stays usable.
bool LerPrimeiroValor(MYSQL *Handle, const QString &Sql,
                      const std::function<void(const char *Dados, qint64 Tamanho)> &Receber) {
  const QByteArray Texto = Sql.toUtf8();
  if (mysql_real_query(Handle, Texto.constData(), static_cast<unsigned long>(Texto.size())) != 0)
    Falhar(Handle);
  const std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> Res(mysql_use_result(Handle),
                                                                     &mysql_free_result);
  if (!Res) {
    if (mysql_field_count(Handle) != 0)
      Falhar(Handle);
    return false;
  }
  const MYSQL_ROW Linha = mysql_fetch_row(Res.get());
  if (!Linha) {
    if (mysql_errno(Handle) != 0)
      Falhar(Handle);
    return false;
  }
  const unsigned long *Tamanhos = mysql_fetch_lengths(Res.get());
  if (mysql_num_fields(Res.get()) < 1 || !Tamanhos)
    return false;
  Receber(Linha[0], Linha[0] ? qint64(Tamanhos[0]) : 0);
  while (mysql_fetch_row(Res.get())) {
  }
  if (mysql_errno(Handle) != 0)
    Falhar(Handle);
  return true;
}

} // namespace MariaDb
