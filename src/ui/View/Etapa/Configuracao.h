// Step 5: installs the terminal without asking anything. The session plans the run on
// the worker pool and starts it on a worker task (TSessaoInstalacao::Planejar, Iniciar);
// this view shows their status texts over a
// progress bar and the slideshow, passes each failure on to the wizard and, at the
// end, moves the wizard to its conclusion. While the package is copied, a figure line
// under the bar counts the pieces downloaded and then the files installed, and the
// bar fills by them; otherwise it keeps its endless style.
#pragma once

#include "Engine/ProgressoInstalacao.h"
#include "Engine/SessaoInstalacao.h"
#include "Types/Instalador.h"
#include "View/Etapa.h"

#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class QWidget;
class TExecucaoEmTarefas;
class TViewPropagandas;

class TViewEtapaConfiguracao : public TViewEtapa {
  Q_OBJECT
public:
  // Sessao: the wizard's, with what the earlier steps chose.
  TViewEtapaConfiguracao(QWidget *AOwner, const TSessaoInstalacao &Sessao);
  ~TViewEtapaConfiguracao() override;

  // Closing the wizard during the run: the running sub-step stops at its next check
  // and removes its temporary files, no other starts, and the window waits for it
  // before it goes.
  TNotifyEvent GetEncerrar() override;
  // While the run goes on, the close question says so (No is the default).
  QString GetPerguntaEncerrar(bool &DefaultYes) override;
  static inline const QString PerguntaInterromper =
      QStringLiteral("Uma instalação está em andamento.\r\n\r\nQuer realmente interromper a instalação e "
                     "finalizar o assistente?");
  static inline const QString StatusInterrompendo = QStringLiteral("Interrompendo a instalação...");
  // The status line until the run's first sub-step says its own.
  static inline const QString StatusInicial = QStringLiteral("Preparando a instalação...");
  void Interromper() override;

  // Called by the run's observer on the user-interface thread.
  void SetStatus(const QString &Texto);
  void SetProgresso(const TProgressoInstalacao &Progresso);
  void AdicionarErro(const TerroInstalacao &Erro);
  void NotifyTerminateExecucao();

  void TimerExecutarTimer();
  // The run, once started (empty until the timer fired and the run was planned).
  std::shared_ptr<TExecucaoEmTarefas> Execucao() const { return FExecucao; }
  bool Fechando() const { return FFechando; }

  QLabel *LabelAguarde = nullptr;
  QProgressBar *Progress = nullptr;
  QLabel *LabelFiguras = nullptr; // the copy's figures, empty without them
  QWidget *PanelPropaganda = nullptr;
  QTimer *TimerExecutar = nullptr;

signals:
  void StatusAlterado(const QString &Texto);
  void FigurasAlteradas(const QString &Texto);

protected:
  void showEvent(QShowEvent *Event) override;

private:
  void MostrarPropagandas();
  void CriarAmbiente();
  void AguardarExecucao();
  // True while the run has not handed its end over.
  bool EmAndamento() const;

  TSessaoInstalacao FSessao;
  std::shared_ptr<TExecucaoEmTarefas> FExecucao;
  TViewPropagandas *FView = nullptr;
  bool FFechando = false;
  // The run handed its end over: what is left of it (letting its tasks go) interrupts
  // nothing, so leaving the step then is no interruption.
  bool FFimEntregue = false;
};
