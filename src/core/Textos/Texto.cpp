/*
 * Turns text into one escaped line. JuntarLinhas replaces each line break with the separator, then
 * passes the result to EscaparControles, which writes each control, separator or bidirectional
 * character as a backslash escape.
 */
#include "Textos/Texto.h"

#include <algorithm>

QString JuntarLinhas(QString Texto, const QString &Separador) {
  // CR LF is replaced before the lone characters so that the pair becomes one separator, not two:
  // "a\r\nb" with " | " gives "a | b".
  Texto.replace(QStringLiteral("\r\n"), Separador);
  Texto.replace(QLatin1Char('\n'), Separador);
  Texto.replace(QLatin1Char('\r'), Separador);
  return EscaparControles(Texto);
}

namespace {
bool Controle(char16_t C) {
  return C < 0x20 || (C >= 0x7F && C <= 0x9F) || C == 0x2028 || C == 0x2029 || C == 0x061C || C == 0x200E ||
         C == 0x200F || (C >= 0x202A && C <= 0x202E) || (C >= 0x2066 && C <= 0x2069);
}
} // namespace

QString EscaparControles(const QString &Texto) {
  const auto Primeiro =
      std::find_if(Texto.cbegin(), Texto.cend(), [](QChar C) { return Controle(C.unicode()); });
  // Text with no such character is returned as it came, without building a copy.
  if (Primeiro == Texto.cend())
    return Texto;
  QString Saida;
  Saida.reserve(Texto.size() + 8);
  for (const QChar C : Texto) {
    const char16_t U = C.unicode();
    if (!Controle(U))
      Saida += C;
    else if (U == u'\t')
      Saida += QStringLiteral("\\t");
    else if (U == u'\n')
      Saida += QStringLiteral("\\n");
    else if (U == u'\r')
      Saida += QStringLiteral("\\r");
    else if (U <= 0x7F)
      Saida += QStringLiteral("\\x%1").arg(unsigned(U), 2, 16, QLatin1Char('0'));
    else
      Saida += QStringLiteral("\\u%1").arg(unsigned(U), 4, 16, QLatin1Char('0'));
  }
  return Saida;
}
