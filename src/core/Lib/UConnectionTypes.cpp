/*
 * Both conversions scan one three-entry table, so each name is paired with its kind in a single
 * place. Only reading text ignores letter case; writing returns the name exactly as stored.
 */
#include "Lib/UConnectionTypes.h"

#include <array>
#include <utility>

namespace {
const std::array<std::pair<TTipoBanco, const char *>, 3> NomesTipoBanco{{
    {TTipoBanco::tbMySql4, "MySql4"},
    {TTipoBanco::tbMySql8, "MySql8"},
    {TTipoBanco::tbMariaDb, "MariaDb"},
}};
} // namespace

TTipoBanco StringToTipoBanco(const QString &Texto) {
  for (const auto &[Tipo, Nome] : NomesTipoBanco)
    if (Texto.compare(QLatin1String(Nome), Qt::CaseInsensitive) == 0)
      return Tipo;
  return TTipoBanco::tbIndefinido;
}

QString TipoBancoToString(TTipoBanco Tipo) {
  for (const auto &[T, Nome] : NomesTipoBanco)
    if (T == Tipo)
      return QLatin1String(Nome);
  // tbIndefinido, and any value not in the table, gives an empty string.
  return QString();
}
