/*
 * Drives the wizard's main window in tests. The constructor shows the window and drains events;
 * helpers change its data or click its widgets and then drain events again. The destructor deletes
 * the window before the scripted messages go. FMensagens is declared before FJanela, so its
 * presenter is in place while the window is built.
 */
#include "ui/Apoio/Janela.h"

#include "View/Etapa/Inicial.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWindow>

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
  // Deferred deletions are sent explicitly; the second pass runs whatever the first pass and those
  // deletions posted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

void TJanelaTeste::Alterar(const std::function<void(TDadosAssistente &)> &Mudanca) {
  TDadosAssistente Dados = FJanela->Assistente().Dados();
  Mudanca(Dados);
  FJanela->Assistente().Restaurar(Dados);
}

void TJanelaTeste::IrParaConclusao() {
  Alterar([](TDadosAssistente &D) { D.Etapa = TEtapaInstalacao::eiInicial; });
  FJanela->ButtonAnteriorClick(nullptr);
  auto *Inicial = View<TViewEtapaInicial>();
  if (Inicial && Inicial->ModoInstalacao() == TModoInstalacao::miIndefinido)
    Inicial->LabelAvancadoClick();
  // The view shown is the initial one; a rewind to the run step moves on to the
  // conclusion without taking the view's data.
  FJanela->Retornar(TEtapaInstalacao::eiEtapa5_Configuracao);
  ProcessarEventos();
}

void TJanelaTeste::Clicar(QWidget *Alvo) {
  // Alvo's centre is mapped into window coordinates, because the click is sent to the window and
  // not to the widget.
  QTest::mouseClick(FJanela->windowHandle(), Qt::LeftButton, {},
                    Alvo->mapTo(FJanela.get(), Alvo->rect().center()));
  ProcessarEventos();
}

void TJanelaTeste::ClicarDuasVezes(QWidget *Alvo) {
  QTest::mouseDClick(FJanela->windowHandle(), Qt::LeftButton, {},
                     Alvo->mapTo(FJanela.get(), Alvo->rect().center()));
  ProcessarEventos();
}
