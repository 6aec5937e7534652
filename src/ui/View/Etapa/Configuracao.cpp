#include "View/Etapa/Configuracao.h"

#include "Engine/ExecucaoEmTarefas.h"
#include "Engine/TextoProgresso.h"
#include "Helper/Espera.h"
#include "Helper/Fontes.h"
#include "Threading/Synchronize.h"
#include "View/Cores.h"
#include "View/Propagandas.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// Hands what the engine reports to the view, on the user-interface thread; once the
// view is gone, or the window is closing, the end of the run changes nothing.
class TObservadorConfiguracao : public IObservadorInstalacao {
public:
  explicit TObservadorConfiguracao(TViewEtapaConfiguracao *View) : FView(View) {}

  // Once the window is closing, the line keeps saying that the run is being
  // interrupted; the sub-step's own texts no longer reach it.
  void SetStatus(const QString &Texto) override {
    Synchronize([&] {
      if (FView && !FView->Fechando())
        FView->SetStatus(Texto);
    });
  }
  // Not waited for: the figures come a few times a second and must not slow the copy.
  // Queued behind them, the next status text still arrives after them.
  void Progresso(const TProgressoInstalacao &Progresso) override {
    QMetaObject::invokeMethod(
        qApp,
        [View = FView, Progresso] {
          if (View)
            View->SetProgresso(Progresso);
        },
        Qt::QueuedConnection);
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

TViewEtapaConfiguracao::TViewEtapaConfiguracao(QWidget *AOwner, const TSessaoInstalacao &Sessao)
    : TViewEtapa(AOwner), FSessao(Sessao) {
  setWindowTitle(QStringLiteral("Passo 5 de 6 - Criando e configurando o terminal"));
  SetBorda(Cores::BordaEtapa);
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(20, 20, 20, 20);
  Layout->setSpacing(0);
  LabelAguarde = new QLabel(StatusInicial, this);
  LabelAguarde->setObjectName(QStringLiteral("LabelAguarde"));
  // Its own line above the bar, however the slideshow below presses on the layout.
  LabelAguarde->setFixedHeight(LabelAguarde->fontMetrics().height() + 4);
  LabelAguarde->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Layout->addWidget(LabelAguarde);
  Progress = new QProgressBar(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setFixedHeight(25);
  Progress->setRange(0, 0); // marquee
  Progress->setTextVisible(false);
  Layout->addWidget(Progress);
  LabelFiguras = new QLabel(this);
  LabelFiguras->setObjectName(QStringLiteral("LabelFiguras"));
  LabelFiguras->setFont(Fontes::Tahoma(11));
  LabelFiguras->setFixedHeight(16);
  LabelFiguras->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelFiguras->setStyleSheet(QStringLiteral("color: #555555"));
  Layout->addWidget(LabelFiguras);
  Layout->addSpacing(11 - 4);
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

// No way back, out or on from the moment the step shows: the run is about to start.
// The slideshow shows at once too, so its panel is never blank.
void TViewEtapaConfiguracao::showEvent(QShowEvent *Event) {
  TViewEtapa::showEvent(Event);
  if (FExecucao || FFechando)
    return;
  emit AnteriorHabilitado(false);
  emit FecharHabilitado(false);
  emit ProximoHabilitado(false);
  MostrarPropagandas();
}

void TViewEtapaConfiguracao::MostrarPropagandas() {
  if (FView)
    return;
  FView = new TViewPropagandas(PanelPropaganda);
  PanelPropaganda->layout()->addWidget(FView);
  FView->show();
  PanelPropaganda->repaint();
}

void TViewEtapaConfiguracao::TimerExecutarTimer() {
  TimerExecutar->stop();
  if (FFechando)
    return;
  // Still none while the run goes.
  emit AnteriorHabilitado(false);
  emit FecharHabilitado(false);
  emit ProximoHabilitado(false);
  MostrarPropagandas();
  CriarAmbiente();
}

// The plan asks the server for the package it would hand over: on the worker pool, the
// window going on meanwhile. A plan whose package could not be read runs all the same:
// the run itself lists what fails, the server's address included. Closed meanwhile, the
// wizard starts no run.
void TViewEtapaConfiguracao::CriarAmbiente() {
  auto Plano = std::make_shared<std::optional<TPlanoInstalacao>>();
  const ITaskPtr Planejamento =
      TTask::Create([Sessao = FSessao, Plano] { Plano->emplace(Sessao.Planejar().Valor()); });
  Planejamento->Start();
  TEspera::AoTerminar(Planejamento, this, [this, Plano] {
    if (FFechando || FExecucao)
      return;
    FExecucao =
        TSessaoInstalacao::Iniciar(Plano->value_or(TPlanoInstalacao{FSessao.Parametros(), std::nullopt}),
                                   std::make_shared<TObservadorConfiguracao>(this));
  });
}

void TViewEtapaConfiguracao::SetStatus(const QString &Texto) {
  LabelAguarde->setText(Texto);
  LabelAguarde->repaint();
  emit StatusAlterado(Texto);
}

// The bar fills while a total is known; without one it goes back to its endless style.
void TViewEtapaConfiguracao::SetProgresso(const TProgressoInstalacao &Progresso) {
  LabelFiguras->setText(TTextoProgresso::Texto(Progresso));
  constexpr int Escala = 1000;
  if (Progresso.Fase != TFaseProgresso::Nenhuma && Progresso.Total > 0) {
    Progress->setRange(0, Escala);
    Progress->setValue(int(std::clamp<qint64>(Progresso.Feito * Escala / Progresso.Total, 0, Escala)));
  } else {
    Progress->setRange(0, 0);
  }
  emit FigurasAlteradas(LabelFiguras->text());
}

void TViewEtapaConfiguracao::AdicionarErro(const TerroInstalacao &Erro) { emit FalhaRegistrada(Erro); }

// The end of the run: only Fechar comes back, and the wizard moves on to the conclusion.
void TViewEtapaConfiguracao::NotifyTerminateExecucao() {
  FFimEntregue = true;
  emit FecharHabilitado(true);
  emit AvancoSolicitado();
}

// Stops the run as a signal stops kapinst's: the running sub-step ends at its next
// check (its temporary files removed, its hand-overs still reaching this thread) and
// no other starts; the end of the run is not handed over. The status line says
// meanwhile that the installation is being interrupted.
void TViewEtapaConfiguracao::AguardarExecucao() {
  if (EmAndamento() && !FFechando)
    SetStatus(StatusInterrompendo);
  FFechando = true;
  if (!FExecucao)
    return;
  FExecucao->SolicitarParada();
  if (FExecucao->Terminada())
    return;
  // The window keeps painting while the sub-step ends; the run's end ends the wait.
  const std::shared_ptr<TExecucaoEmTarefas> Execucao = FExecucao;
  TEspera::Aguardar(Execucao->Tarefa());
}

bool TViewEtapaConfiguracao::EmAndamento() const {
  return FExecucao && !FFimEntregue && !FExecucao->Terminada();
}

QString TViewEtapaConfiguracao::GetPerguntaEncerrar(bool &DefaultYes) {
  DefaultYes = true;
  if (!EmAndamento())
    return QString();
  DefaultYes = false;
  return PerguntaInterromper;
}

TNotifyEvent TViewEtapaConfiguracao::GetEncerrar() {
  return [this](QObject *) { AguardarExecucao(); };
}

void TViewEtapaConfiguracao::Interromper() {
  TimerExecutar->stop();
  AguardarExecucao();
}
