#include "Helper/Caminhos.h"

#include "Platform.h"

#include <QDir>
#include <QFileInfo>

QChar SeparadorDePastas() { return QLatin1Char(Platform::Get().PathSeparator()); }

// A final "/" counts too: Windows takes it as a separator as well.
QString ComSeparadorFinal(QString Pasta) {
  if (!Pasta.endsWith(SeparadorDePastas()) && !Pasta.endsWith(QLatin1Char('/')))
    Pasta += SeparadorDePastas();
  return Pasta;
}

QString PastaAbsoluta(const QString &Pasta) {
  return ComSeparadorFinal(QDir::toNativeSeparators(QFileInfo(Pasta).absoluteFilePath()));
}
