/*
 * Static helpers over a TScrollBox's controls: adding a server list frame, focusing the first such
 * frame, and freeing every control.
 */
#include "Helper/Servidores.h"

#include "View/Componentes/ScrollBox.h"
#include "View/Frame/Servidores.h"

void TFrameServidores::AddFrame(TScrollBox &Scroll, TViewFrameServidores *AFrame) {
  Scroll.AddControl(AFrame, true);
}

void TFrameServidores::FocusServidorControl(TScrollBox &Scroll) {
  for (QWidget *Controle : Scroll.Controls()) {
    // Controls that are not TViewFrameServidores are passed over; with none, focus stays where it
    // was.
    if (auto *Frame = qobject_cast<TViewFrameServidores *>(Controle)) {
      Frame->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void TFrameServidores::RemoveAllControls(TScrollBox &Scroll) {
  // The loop walks a list taken before any delete, so controls freed during the loop cannot shift
  // it.
  const QList<QWidget *> Controles = Scroll.Controls();
  for (auto It = Controles.rbegin(); It != Controles.rend(); ++It)
    delete *It;
}
