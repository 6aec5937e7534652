/*
 * Searches the network for servers and shows the result on two pages of a stacked widget. Showing
 * the search page clears the choice, starts the slideshow and starts a 500 ms timer. The timer
 * cancels any earlier search and starts a task whose body, Pesquisar, runs off the user-interface
 * thread and hands results and the page switch back through Synchronize. Each search has its own
 * cancel token. Cancelled searches stay in FAnteriores until they end, and WaitForCancelPesquisa
 * waits for all of them.
 */
#include "View/Etapa/ServidoresAutomatico.h"

#include "Helper/Espera.h"
#include "Helper/EsperaServidor.h"
#include "Helper/Servidores.h"
#include "Service/Messages.h"
#include "Service/Server.h"
#include "Threading/Synchronize.h"
#include "View/Componentes/ScrollBox.h"
#include "View/Cores.h"
#include "View/Frame/ServidoresFactory.h"
#include "View/Propagandas.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {
// Lets erase_if drop ended searches from FAnteriores; a null task counts as ended.
bool TarefaTerminada(const ITaskPtr &Tarefa) {
  if (!Tarefa)
    return true;
  const TTaskStatus Status = Tarefa->GetStatus();
  return Status == TTaskStatus::Completed || Status == TTaskStatus::Canceled ||
         Status == TTaskStatus::Exception;
}
} // namespace

TViewEtapaServidoresAutomatico::TViewEtapaServidoresAutomatico(QWidget *AOwner) : TViewEtapa(AOwner) {
  setWindowTitle(QStringLiteral("Passo 1 de 6 - Selecione o servidor"));
  SetBorda(Cores::BordaEtapa);
  Pages = new QStackedWidget(this);
  Pages->setGeometry(20, 20, 620, 250);
  CriarPagePesquisa();
  CriarPageSelecao();
  TimerPesquisar = new QTimer(this);
  TimerPesquisar->setInterval(500);
  connect(TimerPesquisar, &QTimer::timeout, this, &TViewEtapaServidoresAutomatico::TimerPesquisarTimer);
  // The search page is made current here, but its show handler runs only once the view itself is
  // shown.
  Pages->setCurrentWidget(PagePesquisa);
}

TViewEtapaServidoresAutomatico::~TViewEtapaServidoresAutomatico() {
  // The timer is stopped first so that no new search starts. Every search is then waited for
  // before the token and task are dropped and the frames removed.
  TimerPesquisar->stop();
  WaitForCancelPesquisa();
  Cancelar();
  TFrameServidores::RemoveAllControls(*ScrollServidores);
}

void TViewEtapaServidoresAutomatico::CriarPagePesquisa() {
  // The pages are made without a parent; addWidget on the stack takes them. Of the 250 px page,
  // the slideshow panel gets what the label, bar and gap leave: 250 - 19 - 25 - 11 = 195 px.
  PagePesquisa = new QWidget;
  auto *Layout = new QVBoxLayout(PagePesquisa);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  LabelAguarde = new QLabel(TextoAguarde);
  LabelAguarde->setObjectName(QStringLiteral("LabelAguarde"));
  LabelAguarde->setFixedHeight(19);
  LabelAguarde->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Progress = new QProgressBar;
  Progress->setFixedHeight(25);
  Progress->setTextVisible(false);
  PanelPropaganda = new QWidget;
  PanelPropaganda->setObjectName(QStringLiteral("PanelPropaganda"));
  auto *LayoutPropaganda = new QVBoxLayout(PanelPropaganda);
  LayoutPropaganda->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(LabelAguarde);
  Layout->addWidget(Progress);
  Layout->addSpacing(11);
  Layout->addWidget(PanelPropaganda, 1);
  PagePesquisa->installEventFilter(this);
  Pages->addWidget(PagePesquisa);
}

void TViewEtapaServidoresAutomatico::CriarPageSelecao() {
  PageSelecao = new QWidget;
  auto *Layout = new QVBoxLayout(PageSelecao);
  Layout->setContentsMargins(0, 2, 0, 0);
  Layout->setSpacing(0);
  LabelQuantidade = new QLabel;
  LabelQuantidade->setObjectName(QStringLiteral("LabelQuantidade"));
  LabelQuantidade->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  LabelQuantidade->setFixedHeight(16);
  ScrollServidores = new TScrollBox;
  ScrollServidores->setObjectName(QStringLiteral("ScrollServidores"));
  Layout->addWidget(LabelQuantidade);
  Layout->addSpacing(10);
  Layout->addWidget(ScrollServidores, 1);
  Layout->addStretch(0); // keeps the count at the top while the list is hidden
  // Placed by hand over the list area, outside the layout, and shown only when nothing was found.
  ButtonInformarManualmente =
      new QPushButton(QStringLiteral("Informar dados do servidor manualmente"), PageSelecao);
  ButtonInformarManualmente->setGeometry(176, 26, 265, 25);
  ButtonInformarManualmente->hide();
  connect(ButtonInformarManualmente, &QPushButton::clicked, this,
          &TViewEtapaServidoresAutomatico::ButtonInformarManualmenteClick);
  PageSelecao->installEventFilter(this);
  Pages->addWidget(PageSelecao);
}

bool TViewEtapaServidoresAutomatico::eventFilter(QObject *Objeto, QEvent *Evento) {
  // A page is shown when it becomes the active page or with the view.
  if (Evento->type() == QEvent::Show && !Evento->spontaneous()) {
    if (Objeto == PagePesquisa)
      PagePesquisaShow();
    else if (Objeto == PageSelecao)
      PageSelecaoShow();
  }
  return TViewEtapa::eventFilter(Objeto, Evento);
}

bool TViewEtapaServidoresAutomatico::PaginaPesquisaAtiva() const {
  return Pages->currentWidget() == PagePesquisa;
}

TViewPropagandas *TViewEtapaServidoresAutomatico::Propagandas() const {
  return PanelPropaganda->findChild<TViewPropagandas *>(QString(), Qt::FindDirectChildrenOnly);
}

void TViewEtapaServidoresAutomatico::AtivarPagina(QWidget *Pagina) {
  // Returns at once when the page is already current, so its show handler does not run again.
  // Leaving the search page first stops the bar and removes the slideshow.
  if (Pages->currentWidget() == Pagina)
    return;
  if (Pages->currentWidget() == PagePesquisa)
    PagePesquisaExit();
  Pages->setCurrentWidget(Pagina);
}

// The slideshow shows with the page, not half a second later with the search: the
// panel it fills is never left blank.
void TViewEtapaServidoresAutomatico::PagePesquisaShow() {
  // From now on nothing is chosen: Próximo could not move on.
  FServidorSelecionado.Reset();
  emit ProximoHabilitado(false);
  // A 0–0 range makes the bar a busy indicator until PagePesquisaExit gives it a range again.
  Progress->setRange(0, 0);
  MostrarPropagandas();
  TimerPesquisar->start();
}

void TViewEtapaServidoresAutomatico::MostrarPropagandas() {
  // At most one slideshow: one already in the panel is kept.
  if (Propagandas())
    return;
  auto *Slides = new TViewPropagandas;
  Slides->setParent(PanelPropaganda);
  PanelPropaganda->layout()->addWidget(Slides);
  Slides->show();
  // Paints the panel at once rather than waiting for the event loop.
  PanelPropaganda->repaint();
}

void TViewEtapaServidoresAutomatico::PagePesquisaExit() {
  // A 0–1 range at value 0 leaves the bar empty and still.
  Progress->setRange(0, 1);
  Progress->setValue(0);
  if (TViewPropagandas *Slides = Propagandas()) {
    Slides->TimerPropaganda->stop();
    PanelPropaganda->layout()->removeWidget(Slides);
    delete Slides;
  }
}

void TViewEtapaServidoresAutomatico::TimerPesquisarTimer() {
  // Stopped at once, so each showing of the search page starts exactly one search.
  TimerPesquisar->stop();
  if (!isVisible())
    return; // the view is being left
  MostrarPropagandas();
  if (FTask) {
    try {
      FTask->Cancel();
    } catch (...) {
    }
    // Still waited for when the step goes: it may be winding down.
    FAnteriores.push_back(std::move(FTask));
  }
  // Ended searches are dropped; the rest stay to be waited for.
  std::erase_if(FAnteriores, TarefaTerminada);
  emit ProximoHabilitado(false);
  // The old list, choice and frames are cleared first, so an empty or failed search ends as
  // "Nenhum servidor" on the selection page.
  FServidores.clear();
  FServidorSelecionado.Reset();
  TFrameServidores::RemoveAllControls(*ScrollServidores);
  // Each search gets a fresh token, and the body keeps its own copy. A later search that replaces
  // FCancelToken does not change the token this one checks.
  FCancelToken = TCancelToken::Create();
  const ICancelTokenPtr Token = FCancelToken;
  // The task holds the view only as a QPointer, read on the user-interface thread.
  const auto Corpo = [View = QPointer<TViewEtapaServidoresAutomatico>(this), Token,
                      Pesquisando = FPesquisando] {
    Pesquisando->store(true);
    // The catch makes sure the flag is cleared even when Pesquisar throws.
    try {
      Pesquisar(View, Token);
    } catch (...) {
    }
    Pesquisando->store(false);
  };
  FTask = TTaskWithCancelToken::Create(TTask::Create(Corpo), Token)->Start();
}

// The body of the search task. It reaches the view only on the user-interface thread,
// inside its hand-overs, and only while the view exists.
void TViewEtapaServidoresAutomatico::Pesquisar(const QPointer<TViewEtapaServidoresAutomatico> &View,
                                               const ICancelTokenPtr &Token) {
  TServidores Resultado;
  try {
    Resultado = ServerService::GetAllNetwork(Token);
  } catch (const EOperationCanceled &) {
    return;
  } catch (const std::exception &Erro) {
    const QString Texto = ExceptionMessage(Erro);
    Synchronize([&Texto, &Token] {
      if (!Token->GetCanceled())
        Messages::Error(Texto); // a cancelled search shows nothing
    });
    // After an error the search still goes on to the selection page, with nothing found.
    Resultado.clear();
  }
  // When cancelled during the call, neither the list nor the page switch happens.
  if (Token->GetCanceled())
    return;
  if (!Resultado.isEmpty()) {
    // Sorted on the worker, before the hand-over.
    ServerService::Sort(Resultado);
    Synchronize([&View, &Resultado, &Token] {
      // Not when cancelled while this call waited for the user-interface thread.
      if (View && !Token->GetCanceled())
        View->MostrarServidores(Resultado);
    });
  }
  // Runs even for an empty result, so the selection page is always reached unless the search was
  // cancelled or the view is gone.
  Synchronize([&View, &Token] {
    if (View && !Token->GetCanceled())
      View->AtivarPagina(View->PageSelecao);
  });
}

void TViewEtapaServidoresAutomatico::MostrarServidores(const TServidores &Servidores) {
  FServidores = Servidores;
  TFrameServidores::AddFrame(
      *ScrollServidores,
      TViewFrameServidoresFactory::CreateNew(this, FServidores, [this](int Index, const TServidor &Servidor) {
        SetServidorSelecionado(Index, Servidor);
      }));
}

// For example, 0 gives the "Nenhum servidor" text, 1 the singular, and 3 "Foram encontrados 3
// servidores disponíveis:".
QString TViewEtapaServidoresAutomatico::TextoQuantidade(int N) {
  if (N == 0)
    return QStringLiteral("Nenhum servidor foi encontrado.");
  if (N == 1)
    return QStringLiteral("Foi encontrado 1 servidor disponível:");
  return QStringLiteral("Foram encontrados ") + QString::number(N) +
         QStringLiteral(" servidores disponíveis:");
}

// With no servers the list is hidden and emptied and the manual button shown; otherwise the focus
// goes into the list. Terminado is emitted on every showing.
void TViewEtapaServidoresAutomatico::PageSelecaoShow() {
  const int N = int(FServidores.size());
  LabelQuantidade->setText(TextoQuantidade(N));
  ScrollServidores->setVisible(N > 0);
  ButtonInformarManualmente->setVisible(N == 0);
  if (N == 0)
    TFrameServidores::RemoveAllControls(*ScrollServidores);
  else
    TFrameServidores::FocusServidorControl(*ScrollServidores);
  emit Terminado();
}

void TViewEtapaServidoresAutomatico::SetServidorSelecionado(int, const TServidor &Servidor) {
  // The index is unused. The choice and Próximo are set inside Synchronize, on the user-interface
  // thread.
  Synchronize([this, &Servidor] {
    FServidorSelecionado = Servidor;
    emit ProximoHabilitado(true);
  });
}

bool TViewEtapaServidoresAutomatico::GetProsseguir() {
  // Refused silently while searching, and allowed when nothing was found. A pick needs a non-blank
  // IP and Database, a defined Tipo and a Filial.ID above 0 before EsperaServidor::ServidorValido
  // decides.
  if (PaginaPesquisaAtiva())
    return false;
  if (FServidores.isEmpty())
    return true;
  const TServidor &S = FServidorSelecionado;
  if (!S.IP.trimmed().isEmpty() && !S.Database.trimmed().isEmpty() && S.Tipo != TTipoServidor::tsIndefinido &&
      S.Filial.ID > 0)
    return EsperaServidor::ServidorValido(S);
  Messages::Info(QStringLiteral("Selecione um servidor para continuar."));
  return false;
}

TNotifyEvent TViewEtapaServidoresAutomatico::GetPassoAnterior() {
  // On the search page, declining the question throws EAbort, while accepting waits for the search
  // to end and returns no handler. On the selection page, accepting returns a handler that goes
  // back to the search page, whose show handler starts a new search.
  if (PaginaPesquisaAtiva()) {
    if (!Messages::Confirm(QStringLiteral("Gostaria de interromper a busca de servidores?"), true))
      throw EAbort();
    WaitForCancelPesquisa();
    return {};
  }
  if (Messages::Confirm(QStringLiteral("Gostaria de executar a pesquisa novamente?"), true))
    return [this](QObject *) { MoverAnterior(); };
  return {};
}

TNotifyEvent TViewEtapaServidoresAutomatico::GetEncerrar() {
  return [this](QObject *) { WaitForCancelPesquisa(); };
}

void TViewEtapaServidoresAutomatico::WaitForCancelPesquisa() {
  // Anterior stays disabled for the whole wait. Nothing is waited for when no search has started,
  // and errors are swallowed so Anterior is always enabled again.
  emit AnteriorHabilitado(false);
  try {
    if (FCancelToken) {
      FCancelToken->Cancel();
      LabelAguarde->setText(TextoCancelando);
      // Keep serving the calls the search hands to this thread while it winds down;
      // the searches' ends end the wait.
      std::vector<ITaskPtr> Buscas = std::exchange(FAnteriores, {});
      Buscas.push_back(FTask);
      for (const ITaskPtr &Busca : Buscas)
        TEspera::Aguardar(Busca);
      LabelAguarde->setText(TextoAguarde);
    }
  } catch (...) {
  }
  emit AnteriorHabilitado(true);
}

void TViewEtapaServidoresAutomatico::Interromper() {
  // Only signals the current token; it does not wait.
  if (FCancelToken)
    FCancelToken->Cancel();
}

void TViewEtapaServidoresAutomatico::Cancelar() {
  // Cancels and drops the token and current task without waiting; FAnteriores is left untouched.
  if (FCancelToken) {
    FCancelToken->Cancel();
    FCancelToken.reset();
  }
  if (FTask) {
    try {
      FTask->Cancel();
    } catch (...) {
    }
    FTask.reset();
  }
}

// Making the search page current triggers its show handler, which leads to a new search.
void TViewEtapaServidoresAutomatico::MoverAnterior() { AtivarPagina(PagePesquisa); }

// A rewind to the start, which moves on to the manual server step.
void TViewEtapaServidoresAutomatico::ButtonInformarManualmenteClick() {
  emit RetornoSolicitado(TEtapaInstalacao::eiInicial);
}
