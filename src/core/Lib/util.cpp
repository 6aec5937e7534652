/*
 * Parses decimal integers and decodes hexadecimal text; both return a fallback (Default or empty)
 * instead of failing.
 */
#include "Lib/util.h"

#include <limits>

qint32 StrToIntDef(const QString &Texto, qint32 Default) {
  qsizetype I = 0;
  // Only spaces are skipped; a tab, or any blank after the digits, makes the text invalid.
  while (I < Texto.size() && Texto.at(I) == QLatin1Char(' '))
    ++I;
  bool Negativo = false;
  if (I < Texto.size() && (Texto.at(I) == QLatin1Char('-') || Texto.at(I) == QLatin1Char('+'))) {
    Negativo = Texto.at(I) == QLatin1Char('-');
    ++I;
  }
  if (I >= Texto.size())
    return Default;
  qint64 Valor = 0;
  for (; I < Texto.size(); ++I) {
    const QChar C = Texto.at(I);
    if (C < QLatin1Char('0') || C > QLatin1Char('9'))
      return Default;
    Valor = Valor * 10 + (C.unicode() - '0');
    // The bound allows one above qint32's maximum so that "-2147483648" parses; "2147483648"
    // passes here and is refused once the sign is applied.
    if (Valor > qint64(std::numeric_limits<qint32>::max()) + 1)
      return Default;
  }
  if (Negativo)
    Valor = -Valor;
  if (Valor < std::numeric_limits<qint32>::min() || Valor > std::numeric_limits<qint32>::max())
    return Default;
  return qint32(Valor);
}

namespace {
int ValorHex(QChar C) {
  const char16_t U = C.unicode();
  if (U >= '0' && U <= '9')
    return U - '0';
  if (U >= 'A' && U <= 'F')
    return U - 'A' + 10;
  if (U >= 'a' && U <= 'f')
    return U - 'a' + 10;
  return -1;
}
} // namespace

QString HexToString(const QString &Hex) {
  QString Resultado;
  for (qsizetype I = 0; I + 1 < Hex.size(); I += 2) {
    const int Alto = ValorHex(Hex.at(I));
    const int Baixo = ValorHex(Hex.at(I + 1));
    if (Alto < 0 || Baixo < 0)
      return QString();
    // Each pair gives one code unit from 0 to 255: "41" gives 'A'.
    Resultado += QChar(char16_t(Alto * 16 + Baixo));
  }
  return Resultado;
}
