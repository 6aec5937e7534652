// Creates server list frames; the tile icon is the computer picture of the step view
// that owns the frame.
#pragma once

#include "Types/Servidores.h"

class QWidget;
class TViewFrameServidores;

class TViewFrameServidoresFactory {
public:
  TViewFrameServidoresFactory() = delete;

  // A list with custom colours that tells ANotifySelecionado of every selection.
  static TViewFrameServidores *CreateNew(QWidget *AOwner, const TServidores &AServidores,
                                         TNotifyServidorSelecionado ANotifySelecionado);
  // A single read-only tile.
  static TViewFrameServidores *CreateNew(QWidget *AOwner, const TServidor &AServidor, bool ACustomDrawColors);
};
