// What an installation run needs from the steps before it.
#pragma once

#include "ArquivoSeguro.h"
#include "Engine/LocalInstalacao.h"
#include "Types/Instalador.h"
#include "Types/Servidores.h"
#include "Types/Usuario.h"

#include <QString>
#include <optional>

struct TParametrosInstalacao {
  TServidor Servidor; // the chosen store database and the credentials that work on it
  TUsuario Usuario;   // the identified person
  TAtalhos Atalhos;   // the terminal kinds to set up
  QString Local;      // installation root, with a trailing separator
  QString Desktop;    // desktop folder that receives the shortcuts, with a trailing separator
  // Owner of the terminal folder and of every file installed into it (the mode is set per
  // file); by default the running user.
  Platform::TDonoArquivo Dono;

  // The desktop folder of a run, worked out here for both front ends: the folder given
  // (the command line's), as PastaAbsoluta makes it, else the user's desktop
  // (<DesktopUsuario> of the configuration, or the system's desktop folder).
  static QString PastaDesktop(const std::optional<QString> &Informada = std::nullopt);

  // The folder the terminal is installed into, under Local (no trailing separator).
  QString PastaTerminal() const { return TLocalInstalacao::PastaTerminal(Local, Servidor.Tipo); }
};
