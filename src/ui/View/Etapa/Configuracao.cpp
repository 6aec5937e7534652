#include "View/Etapa/Configuracao.h"

#include "Engine/ExecucaoEmTarefas.h"
#include "Helper/Espera.h"
#include "Threading/Synchronize.h"
#include "View/Cores.h"
#include "View/Propagandas.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Hands what the engine reports to the view, on the user-interface thread; once the
// view is gone, or the window is closing, the end of the run changes nothing.
class TObservadorConfiguracao : public IObservadorInstalacao {
public:
  explicit TObservadorConfiguracao(TViewEtapaConfiguracao *View) : FView(View) {}

  void SetStatus(const QString &Texto) override {
    Synchronize([&] {
      if (FView)
        FView->SetStatus(Texto);
    });
  }
  void AdicionarErro(const TerroInstalacao &Erro) override {
    Synchronize([&] {
      if (FView)
        FView->AdicionarErro(Erro);
    });
  }
  void FimExecucao() override {
    Synchronize([&] {
      if (FView && !FView->Fechando())
        FView->NotifyTerminateExecucao();
    });
  }

private:
  QPointer<TViewEtapaConfiguracao> FView;
};

} // namespace

TViewEtapaConfiguracao::TViewEtapaConfiguracao(QWidget *AOwner, const TParametrosInstalacao &Parametros)
    : TViewEtapa(AOwner), FParametros(Parametros) {
  setWindowTitle(QStringLiteral("Passo 5 de 6 - Criando e configurando o terminal"));
  SetBorda(Cores::BordaEtapa);
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(20, 20, 20, 20);
  Layout->setSpacing(0);
  LabelAguarde = new QLabel(QStringLiteral("Aguarde, buscando os servidores disponíveis na rede..."), this);
  LabelAguarde->setObjectName(QStringLiteral("LabelAguarde"));
  Layout->addWidget(LabelAguarde);
  Progress = new QProgressBar(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setFixedHeight(25);
  Progress->setRange(0, 0); // marquee
  Progress->setTextVisible(false);
  Layout->addWidget(Progress);
  Layout->addSpacing(11);
  PanelPropaganda = new QWidget(this);
  PanelPropaganda->setObjectName(QStringLiteral("PanelPropaganda"));
  auto *LayoutPropaganda = new QVBoxLayout(PanelPropaganda);
  LayoutPropaganda->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(PanelPropaganda, 1);

  TimerExecutar = new QTimer(this);
  TimerExecutar->setInterval(500);
  connect(TimerExecutar, &QTimer::timeout, this, &TViewEtapaConfiguracao::TimerExecutarTimer);
  TimerExecutar->start();
}

TViewEtapaConfiguracao::~TViewEtapaConfiguracao() {
  TimerExecutar->stop();
  AguardarExecucao();
  if (FView) {
    FView->TimerPropaganda->stop();
    FView->setParent(nullptr);
    delete FView;
  }
}

void TViewEtapaConfiguracao::TimerExecutarTimer() {
  TimerExecutar->stop();
  if (FFechando)
    return;
  // No way back, out or on while the run goes.
  emit AnteriorHabilitado(false);
  emit FecharHabilitado(false);
  emit ProximoHabilitado(false);
  FView = new TViewPropagandas(PanelPropaganda);
  PanelPropaganda->layout()->addWidget(FView);
  FView->show();
  PanelPropaganda->repaint();
  CriarAmbiente();
}

void TViewEtapaConfiguracao::CriarAmbiente() {
  FExecucao = TExecucaoEmTarefas::Iniciar(FParametros, std::make_shared<TObservadorConfiguracao>(this));
}

void TViewEtapaConfiguracao::SetStatus(const QString &Texto) {
  LabelAguarde->setText(Texto);
  LabelAguarde->repaint();
  emit StatusAlterado(Texto);
}

void TViewEtapaConfiguracao::AdicionarErro(const TerroInstalacao &Erro) { emit FalhaRegistrada(Erro); }

// The end of the run: only Fechar comes back, and the wizard moves on to the conclusion.
void TViewEtapaConfiguracao::NotifyTerminateExecucao() {
  emit FecharHabilitado(true);
  emit AvancoSolicitado();
}

// Lets the running sub-step end (its status texts still reach this thread) and
// starts no other; the end of the run is not handed over.
void TViewEtapaConfiguracao::AguardarExecucao() {
  FFechando = true;
  if (!FExecucao)
    return;
  FExecucao->SolicitarParada();
  const std::shared_ptr<TExecucaoEmTarefas> Execucao = FExecucao;
  AguardarProcessandoEventos([&Execucao] { return Execucao->Terminada(); });
}

TNotifyEvent TViewEtapaConfiguracao::GetEncerrar() {
  return [this](QObject *) { AguardarExecucao(); };
}

void TViewEtapaConfiguracao::Interromper() {
  TimerExecutar->stop();
  AguardarExecucao();
}
