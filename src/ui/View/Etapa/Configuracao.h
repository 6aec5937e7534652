// Step 5: installs the terminal without asking anything. The installation engine runs
// its four sub-steps on worker tasks; this view shows their status texts over an
// endless progress bar and the slideshow, passes each failure on to the wizard and,
// at the end, moves the wizard to its conclusion.
#pragma once

#include "Engine/ParametrosInstalacao.h"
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
  // Parametros: what the earlier steps chose, as the run needs it.
  TViewEtapaConfiguracao(QWidget *AOwner, const TParametrosInstalacao &Parametros);
  ~TViewEtapaConfiguracao() override;

  // Closing the wizard during the run: the running sub-step ends, no other starts,
  // and the window waits for it before it goes.
  TNotifyEvent GetEncerrar() override;
  void Interromper() override;

  // Called by the run's observer on the user-interface thread.
  void SetStatus(const QString &Texto);
  void AdicionarErro(const TerroInstalacao &Erro);
  void NotifyTerminateExecucao();

  void TimerExecutarTimer();
  // The run, once started (empty before the timer fires).
  std::shared_ptr<TExecucaoEmTarefas> Execucao() const { return FExecucao; }
  const TParametrosInstalacao &Parametros() const { return FParametros; }
  bool Fechando() const { return FFechando; }

  QLabel *LabelAguarde = nullptr;
  QProgressBar *Progress = nullptr;
  QWidget *PanelPropaganda = nullptr;
  QTimer *TimerExecutar = nullptr;

signals:
  void StatusAlterado(const QString &Texto);

private:
  void CriarAmbiente();
  void AguardarExecucao();

  TParametrosInstalacao FParametros;
  std::shared_ptr<TExecucaoEmTarefas> FExecucao;
  TViewPropagandas *FView = nullptr;
  bool FFechando = false;
};
