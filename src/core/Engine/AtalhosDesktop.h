// The desktop shortcuts of the installed programs, by kind of server.
#pragma once

#include "Platform.h"
#include "Types/Servidores.h"

#include <QList>
#include <QString>

class TAtalhosDesktop {
public:
  TAtalhosDesktop() = delete;

  // In creation order. PastaTerminal is the folder the programs were installed into
  // (TLocalInstalacao), Desktop the desktop folder with a trailing separator.
  static QList<Platform::TDefinicaoAtalho> Para(TTipoServidor Tipo, const QString &PastaTerminal,
                                                const QString &Desktop);
};
