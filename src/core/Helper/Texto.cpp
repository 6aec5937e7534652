/*
 * Order matters here: CR LF is replaced first, so each pair becomes one Separador, not two.
 */
#include "Helper/Texto.h"

QString JuntarLinhas(QString Texto, const QString &Separador) {
  Texto.replace(QStringLiteral("\r\n"), Separador);
  Texto.replace(QLatin1Char('\n'), Separador);
  Texto.replace(QLatin1Char('\r'), Separador);
  return Texto;
}
