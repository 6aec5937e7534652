/*
 * Builds TViewFrameServidores in either mode and gives each the icon of the nearest TViewEtapa
 * above AOwner.
 */
#include "View/Frame/ServidoresFactory.h"

#include "Helper/Imagens.h"
#include "View/Etapa.h"
#include "View/Frame/Servidores.h"

namespace {
QPixmap IconeDe(QWidget *AOwner) {
  // Walks up the parent chain from AOwner and uses the first step view's ImagePC.
  for (QWidget *W = AOwner; W; W = W->parentWidget()) {
    if (auto *View = qobject_cast<TViewEtapa *>(W))
      return View->ImagePC();
  }
  // With no step view above AOwner, or a null AOwner, a 32-pixel computer picture is loaded
  // instead.
  return Imagens::Pixmap(QStringLiteral("computador.svg"), QSize(32, 32));
}
} // namespace

TViewFrameServidores *TViewFrameServidoresFactory::CreateNew(QWidget *AOwner, const TServidores &AServidores,
                                                             TNotifyServidorSelecionado ANotifySelecionado) {
  return new TViewFrameServidores(AOwner, AServidores, std::move(ANotifySelecionado), IconeDe(AOwner));
}

TViewFrameServidores *TViewFrameServidoresFactory::CreateNew(QWidget *AOwner, const TServidor &AServidor,
                                                             bool ACustomDrawColors) {
  return new TViewFrameServidores(AOwner, AServidor, ACustomDrawColors, IconeDe(AOwner));
}
