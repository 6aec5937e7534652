#include "ui/Apoio/Janela.h"

#include "View/Etapa/Inicial.h"

#include <QCoreApplication>
#include <QEvent>

TJanelaTeste::TJanelaTeste() : FJanela(std::make_unique<TViewPrincipal>()) {
  FJanela->show();
  FJanela->activateWindow();
  ProcessarEventos();
}

TJanelaTeste::~TJanelaTeste() {
  FJanela.reset();
  ProcessarEventos();
}

void TJanelaTeste::ProcessarEventos() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

void TJanelaTeste::IrParaConclusao() {
  FJanela->FEtapa = TEtapaInstalacao::eiInicial;
  FJanela->ButtonAnteriorClick(nullptr);
  auto *Inicial = View<TViewEtapaInicial>();
  if (Inicial && Inicial->ModoInstalacao() == TModoInstalacao::miIndefinido)
    Inicial->LabelAvancadoClick();
  // The view shown is the initial one; from an earlier step set by hand the window
  // moves on without taking the view's data.
  FJanela->FEtapa = TEtapaInstalacao::eiEtapa5_Configuracao;
  FJanela->ButtonProximoClick(nullptr);
  ProcessarEventos();
}
