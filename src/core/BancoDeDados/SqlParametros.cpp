#include "BancoDeDados/SqlParametros.h"

namespace {

bool IsNomeChar(QChar C) { return C.isLetterOrNumber() || C == QLatin1Char('_'); }

// Index just after the literal or quoted name that opens at Inicio with Aspas.
// Inside '...' and "..." a backslash escapes the next character; in every kind a
// doubled quote stands for itself and the scan simply goes on.
qsizetype FimDeCitacao(const QString &Sql, qsizetype Inicio, QChar Aspas) {
  const bool Barra = Aspas != QLatin1Char('`');
  qsizetype I = Inicio + 1;
  while (I < Sql.size()) {
    const QChar C = Sql[I];
    if (Barra && C == QLatin1Char('\\')) {
      I += 2;
      continue;
    }
    ++I;
    if (C == Aspas)
      return I;
  }
  return Sql.size();
}

// Index just after the comment that opens at Inicio, or Inicio when none opens there.
qsizetype FimDeComentario(const QString &Sql, qsizetype Inicio) {
  const QStringView Resto = QStringView(Sql).mid(Inicio);
  const bool Linha = Resto.startsWith(QLatin1Char('#')) ||
                     (Resto.startsWith(QLatin1String("--")) && (Resto.size() == 2 || Resto[2].isSpace()));
  if (Linha) {
    const qsizetype Fim = Sql.indexOf(QLatin1Char('\n'), Inicio);
    return Fim < 0 ? Sql.size() : Fim + 1;
  }
  if (Resto.startsWith(QLatin1String("/*"))) {
    const qsizetype Fim = Sql.indexOf(QLatin1String("*/"), Inicio + 2);
    return Fim < 0 ? Sql.size() : Fim + 2;
  }
  return Inicio;
}

} // namespace

TSqlParametros TSqlParametros::Converter(const QString &Sql) {
  TSqlParametros R;
  R.Sql.reserve(Sql.size());
  qsizetype I = 0;
  while (I < Sql.size()) {
    const QChar C = Sql[I];
    qsizetype Fim = I;
    if (C == QLatin1Char('\'') || C == QLatin1Char('"') || C == QLatin1Char('`'))
      Fim = FimDeCitacao(Sql, I, C);
    else
      Fim = FimDeComentario(Sql, I);
    if (Fim > I) {
      R.Sql += QStringView(Sql).mid(I, Fim - I);
      I = Fim;
      continue;
    }
    if (C == QLatin1Char(':') && I + 1 < Sql.size() && Sql[I + 1] == QLatin1Char(':')) {
      R.Sql += QLatin1String("::");
      I += 2;
      continue;
    }
    if (C == QLatin1Char(':') && I + 1 < Sql.size() && IsNomeChar(Sql[I + 1])) {
      qsizetype J = I + 1;
      while (J < Sql.size() && IsNomeChar(Sql[J]))
        ++J;
      R.Nomes << Sql.mid(I + 1, J - I - 1);
      R.Sql += QLatin1Char('?');
      I = J;
      continue;
    }
    R.Sql += C;
    ++I;
  }
  return R;
}
