// The desktop shortcuts of the installed programs, by kind of server.
#pragma once

#include "Platform.h"
#include "Types/Servidores.h"

#include <QList>
#include <QString>

class TAtalhosDesktop {
public:
  TAtalhosDesktop() = delete;

  // In creation order. Local is the installation root and Desktop the desktop folder,
  // both with a trailing separator.
  static QList<Platform::TDefinicaoAtalho> Para(TTipoServidor Tipo, const QString &Local,
                                                const QString &Desktop);
  // The terminal folder's name for a kind of server.
  static QString PastaTerminal(TTipoServidor Tipo);
};
