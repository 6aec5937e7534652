// The wizard window for a test, shown under the offscreen platform, with scripted
// messages. Helpers reach the steps through the window's own public surface.
#pragma once

#include "View/Principal.h"
#include "ui/Apoio/MensagensRoteirizadas.h"

#include <QPushButton>
#include <functional>
#include <memory>

class TJanelaTeste {
public:
  TJanelaTeste();
  ~TJanelaTeste();

  TViewPrincipal &operator*() { return *FJanela; }
  TViewPrincipal *operator->() { return FJanela.get(); }
  TMensagensRoteirizadas &Mensagens() { return FMensagens; }
  // Changes the wizard's data in place, as a test places the wizard somewhere.
  void Alterar(const std::function<void(TDadosAssistente &)> &Mudanca);

  template <typename T> T *View() { return qobject_cast<T *>(FJanela->View()); }

  // Buttons as the user sees them.
  bool Visivel(QPushButton *Botao) const { return Botao->isVisibleTo(FJanela.get()); }
  // Clicks as the window system delivers them: through the window, at the centre of
  // Alvo (which must be shown), then lets what they started run.
  void Clicar(QWidget *Alvo);
  void ClicarDuasVezes(QWidget *Alvo);
  // Lets deferred deletions and queued calls run.
  static void ProcessarEventos();
  // Goes to the conclusion with the window's current data (a rewind from the start).
  void IrParaConclusao();

private:
  TMensagensRoteirizadas FMensagens;
  std::unique_ptr<TViewPrincipal> FJanela;
};
