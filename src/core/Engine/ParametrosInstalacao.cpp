/*
 * Picks a run's desktop folder: the given one made absolute, else the user's desktop.
 */
#include "Engine/ParametrosInstalacao.h"

#include "Helper/Caminhos.h"
#include "Helper/Instalador.h"

QString TParametrosInstalacao::PastaDesktop(const std::optional<QString> &Informada) {
  // Only a missing value falls back; a given empty string still goes to PastaAbsoluta.
  return Informada ? PastaAbsoluta(*Informada) : GetDesktopPath();
}
