#include "Engine/LocalInstalacao.h"

#include "Engine/NomesInstalacao.h"
#include "Platform.h"

namespace {
QString Separador() { return QString(QLatin1Char(Platform::Get().PathSeparator())); }
} // namespace

TLocalInstalacao::TLocalInstalacao(const QString &Drive) : FDrive(Drive) {}

QString TLocalInstalacao::Raiz() const {
  if (FDrive.isEmpty())
    return QString();
  QString Raiz = FDrive;
  if (!Raiz.endsWith(Separador()))
    Raiz += Separador();
  return Raiz + NomeRaiz() + Separador();
}

QString TLocalInstalacao::PastaTerminal(const QString &Raiz, TTipoServidor Tipo) {
  return Raiz + (Tipo == TTipoServidor::tsEscritorio ? TNomesInstalacao::_DIR_ESCRITORIO
                                                     : TNomesInstalacao::_DIR_RETAGUARDA);
}
