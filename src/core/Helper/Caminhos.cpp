#include "Helper/Caminhos.h"

#include "Platform.h"

QChar SeparadorDePastas() { return QLatin1Char(Platform::Get().PathSeparator()); }

QString ComSeparadorFinal(QString Pasta) {
  if (!Pasta.endsWith(SeparadorDePastas()))
    Pasta += SeparadorDePastas();
  return Pasta;
}
