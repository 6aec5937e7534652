#include "Engine/LocalInstalacao.h"

#include "Engine/NomesInstalacao.h"
#include "Helper/Caminhos.h"
#include "Platform.h"

TLocalInstalacao::TLocalInstalacao(const QString &Drive) : FDrive(Drive) {}

QString TLocalInstalacao::Raiz() const {
  if (FDrive.isEmpty())
    return QString();
  return ComSeparadorFinal(FDrive) + NomeRaiz() + SeparadorDePastas();
}

QString TLocalInstalacao::PastaTerminal(const QString &Raiz, TTipoServidor Tipo) {
  return Raiz + (Tipo == TTipoServidor::tsEscritorio ? TNomesInstalacao::_DIR_ESCRITORIO
                                                     : TNomesInstalacao::_DIR_RETAGUARDA);
}
