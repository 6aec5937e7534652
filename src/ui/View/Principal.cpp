#include "View/Principal.h"

#include "Exceptions.h"
#include "Helper/EntradaRetida.h"
#include "Helper/Espera.h"
#include "Helper/Fontes.h"
#include "Helper/Imagens.h"
#include "Helper/SistemaOperacionalObsoleto.h"
#include "Helper/TratamentoErros.h"
#include "Service/Messages.h"
#include "View/Componentes/Painel.h"
#include "View/Cores.h"
#include "View/FabricaEtapas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPushButton *CriarBotao(QWidget *Pai, const QString &Texto, const QRect &Area) {
  auto *Botao = new QPushButton(Texto, Pai);
  Botao->setGeometry(Area);
  Botao->setAutoDefault(true);
  Botao->setIconSize(QSize(12, 12));
  return Botao;
}
// The Próximo arrow with a transparent margin on its left: drawn to the right of the
// caption, it keeps the gap the caption's leading spaces would give on the other side.
QPixmap SetaComFolga(int Folga) {
  const QPixmap Seta = Imagens::Pixmap(QStringLiteral("seta-proximo.svg"), QSize(12, 12));
  QPixmap Resultado(Seta.width() + Folga, Seta.height());
  Resultado.fill(Qt::transparent);
  QPainter Pintor(&Resultado);
  Pintor.drawPixmap(Folga, 0, Seta);
  return Resultado;
}
} // namespace

TViewPrincipal::TViewPrincipal() : QWidget(nullptr), FAssistente(new TAssistente(this)) {
  setWindowTitle(QStringLiteral("Assistente de instalação"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(700, 450);
  setFont(Fontes::Tahoma(12));
  setAutoFillBackground(true);
  QPalette Paleta = palette();
  Paleta.setColor(QPalette::Window, Cores::Branco);
  setPalette(Paleta);
  CriarCabecalho();
  CriarCorpo();
  CriarRodape();
  if (QScreen *Tela = QGuiApplication::primaryScreen())
    move(Tela->availableGeometry().center() - rect().center());
  qApp->installEventFilter(this);
  TEntradaRetida::SaidaSempreAtendida(this, ButtonFechar);
  FormCreate();
}

TViewPrincipal::~TViewPrincipal() {
  FormDestroy();
  // Views left for deferred deletion go with the panel, after this window's own part:
  // what they still say on the way out must not reach it.
  for (TViewEtapa *View : FPanelView->findChildren<TViewEtapa *>())
    Desligar(View);
}

void TViewPrincipal::Desligar(TViewEtapa *View) {
  for (QObject *Receptor :
       std::initializer_list<QObject *>{this, FAssistente, ButtonAnterior, ButtonProximo, ButtonFechar})
    QObject::disconnect(View, nullptr, Receptor, nullptr);
}

void TViewPrincipal::CriarCabecalho() {
  FPanelCabecalho = new QWidget(this);
  FPanelCabecalho->setObjectName(QStringLiteral("PanelCabecalho"));
  FPanelCabecalho->setGeometry(0, 0, 700, 70);
  FLabelTitulo = new QLabel(FPanelCabecalho);
  FLabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
  FLabelTitulo->setGeometry(20, 0, 680, 70);
  FLabelTitulo->setFont(Fontes::Tahoma(16));
  FLabelTitulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TViewPrincipal::CriarCorpo() {
  FPanelView = new QWidget(this);
  FPanelView->setObjectName(QStringLiteral("PanelView"));
  FPanelView->setGeometry(0, 70, 700, 330);
  auto *Layout = new QVBoxLayout(FPanelView);
  Layout->setContentsMargins(20, 20, 20, 20);
  Layout->setSpacing(0);
}

void TViewPrincipal::CriarRodape() {
  FPanelRodape = new TPainel(this, Cores::FaceBotao);
  FPanelRodape->setObjectName(QStringLiteral("PanelRodape"));
  FPanelRodape->setGeometry(0, 400, 700, 50);
  auto *Borda = new TPainel(FPanelRodape, Cores::BordaRodape);
  Borda->setObjectName(QStringLiteral("PanelRodapeBorda"));
  Borda->setGeometry(0, 0, 700, 1);
  FPanelRodapeBorda = Borda;

  FImageLogo = new QLabel(FPanelRodape);
  FImageLogo->setObjectName(QStringLiteral("ImageLogo"));
  const QPixmap Logo = Imagens::Pixmap(QStringLiteral("logo.svg"));
  FImageLogo->setPixmap(Logo);
  FImageLogo->setGeometry(20, 1 + (49 - Logo.height()) / 2, Logo.width(), Logo.height());

  ButtonAnterior = CriarBotao(FPanelRodape, QStringLiteral("Passo anterior"), QRect(20, 12, 121, 28));
  ButtonAnterior->setObjectName(QStringLiteral("ButtonAnterior"));
  ButtonAnterior->setIcon(Imagens::Pixmap(QStringLiteral("seta-anterior.svg"), QSize(12, 12)));
  ButtonAnterior->hide();
  ButtonProximo = CriarBotao(FPanelRodape, QStringLiteral("  Próximo passo"), QRect(450, 12, 121, 28));
  ButtonProximo->setObjectName(QStringLiteral("ButtonProximo"));
  const QPixmap Seta = SetaComFolga(ButtonProximo->fontMetrics().horizontalAdvance(QStringLiteral("  ")));
  ButtonProximo->setIcon(Seta);
  ButtonProximo->setIconSize(Seta.size());
  ButtonProximo->setLayoutDirection(Qt::RightToLeft); // the arrow to the right of the caption
  ButtonProximo->setEnabled(false);
  ButtonFechar = CriarBotao(FPanelRodape, QStringLiteral("Fechar"), QRect(581, 12, 100, 28));
  ButtonFechar->setObjectName(QStringLiteral("ButtonFechar"));
  setTabOrder(ButtonAnterior, ButtonProximo);
  setTabOrder(ButtonProximo, ButtonFechar);

  connect(ButtonAnterior, &QPushButton::clicked, this, [this] { ButtonAnteriorClick(ButtonAnterior); });
  connect(ButtonProximo, &QPushButton::clicked, this, [this] { ButtonProximoClick(ButtonProximo); });
  connect(ButtonFechar, &QPushButton::clicked, this, [this] { ButtonFecharClick(ButtonFechar); });
}

void TViewPrincipal::FormCreate() {
  if (!TSistemaOperacionalObsoletoHelper::VerificarSistemaOperacional()) {
    FSistemaRecusado = true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  }
  FAssistente->Restaurar(TDadosAssistente());
  Atualizar();
}

void TViewPrincipal::FormDestroy() {
  qApp->removeEventFilter(this);
  if (!FView)
    return;
  FView->Interromper();
  TViewEtapa *View = FView;
  FView = nullptr;
  delete View;
}

QString TViewPrincipal::MensagemEtapaIndisponivel() {
  return QStringLiteral(
      "O próximo passo da instalação ainda não está disponível nesta versão do assistente.");
}

bool TViewPrincipal::Atualizar() {
  TViewEtapa *Nova = TFabricaEtapas::CriarView(*FAssistente);
  if (!Nova)
    return false;
  Nova->SetEtapa(FAssistente->Etapa());
  LiberarView();
  Exibir(Nova);
  AjustarBotoes();
  return true;
}

void TViewPrincipal::LiberarView() {
  if (!FView)
    return;
  TViewEtapa *Antiga = FView;
  FView = nullptr;
  FPanelView->layout()->removeWidget(Antiga);
  Antiga->hide();
  // What it says from now on (its tiles emptied as it goes, a late end of its work)
  // belongs to a step that is no longer shown.
  Desligar(Antiga);
  Antiga->deleteLater(); // it may be the view whose own handler is running now
}

// What a view asks of the wizard. Connected before the view is shown: views set the
// footer's buttons as they are shown.
void TViewPrincipal::Conectar(TViewEtapa *View) {
  connect(View, &TViewEtapa::AvancoSolicitado, this, [this] { ButtonProximoClick(nullptr); });
  connect(View, &TViewEtapa::RetornoSolicitado, this, &TViewPrincipal::Retornar);
  connect(View, &TViewEtapa::ProximoHabilitado, ButtonProximo, &QWidget::setEnabled);
  connect(View, &TViewEtapa::AnteriorHabilitado, ButtonAnterior, &QWidget::setEnabled);
  connect(View, &TViewEtapa::FecharHabilitado, ButtonFechar, &QWidget::setEnabled);
  connect(View, &TViewEtapa::FocoProximoSolicitado, this, &TViewPrincipal::FocarProximo);
  connect(View, &TViewEtapa::FalhaRegistrada, FAssistente, &TAssistente::RegistrarFalha);
  connect(View, &TViewEtapa::ErrosSolicitados, this, &TViewPrincipal::MostrarErros);
  connect(View, &TViewEtapa::ConclusaoSolicitada, this, &TViewPrincipal::RetornarViewFeedback);
}

void TViewPrincipal::FocarProximo() {
  if (ButtonProximo->isEnabled() && ButtonProximo->isVisibleTo(this))
    ButtonProximo->setFocus(Qt::OtherFocusReason);
}

void TViewPrincipal::Exibir(TViewEtapa *View) {
  FView = View;
  Conectar(View);
  View->setParent(FPanelView);
  FPanelView->layout()->addWidget(View);
  View->show();
  FLabelTitulo->setText(View->windowTitle());
  MostrarLogo();
  OrdenarTab(View);
}

// A view placed in the panel, and a control a view adds later (the server tiles of a
// search), join the window's focus chain at its end, after the footer. Tab goes through
// the view first, in its own order, then through the footer.
void TViewPrincipal::OrdenarTab(TViewEtapa *View) {
  QWidget *Ultimo = View;
  for (QWidget *W = View->nextInFocusChain(); W != View; W = W->nextInFocusChain()) {
    if (View->isAncestorOf(W))
      Ultimo = W;
  }
  setTabOrder(Ultimo, ButtonAnterior);
  setTabOrder(ButtonAnterior, ButtonProximo);
  setTabOrder(ButtonProximo, ButtonFechar);
}

void TViewPrincipal::AjustarBotoes() {
  ButtonAnterior->setVisible(TAssistente::AnteriorVisivel(FAssistente->Etapa()));
  ButtonProximo->setVisible(TAssistente::ProximoVisivel(FAssistente->Etapa()));
}

void TViewPrincipal::MostrarLogo() { FImageLogo->setVisible(TAssistente::LogoVisivel(FAssistente->Etapa())); }

void TViewPrincipal::ButtonProximoClick(QObject *Sender) {
  TratarExcecoes([&] { AvancarEtapa(Sender); });
}

void TViewPrincipal::AvancarEtapa(QObject *Sender) {
  if (!FView || !FView->GetProsseguir())
    return;
  if (TNotifyEvent Proximo = FView->GetProximoPasso()) {
    Proximo(Sender);
  } else {
    const TDadosAssistente Antes = FAssistente->Dados();
    const TDadosEtapa Dados = TFabricaEtapas::ColherDados(*FView);
    FAssistente->GuardarEntradas(FView->Etapa(), Dados);
    FAssistente->Avancar(FView->Etapa(), Dados);
    if (!Atualizar()) {
      TDadosAssistente Volta = Antes;
      Volta.Etapa = FView->Etapa();
      FAssistente->Restaurar(Volta);
      Messages::Info(MensagemEtapaIndisponivel());
      return;
    }
  }
  if (FView && TAssistente::ProximoSegueView(FAssistente->Etapa()))
    ButtonProximo->setEnabled(FView->GetCanContinue());
}

void TViewPrincipal::Retornar(TEtapaInstalacao Etapa) {
  FAssistente->RetornarPara(Etapa);
  ButtonProximoClick(nullptr);
}

void TViewPrincipal::ButtonAnteriorClick(QObject *Sender) {
  TratarExcecoes([&] { VoltarEtapa(Sender); });
}

void TViewPrincipal::VoltarEtapa(QObject *Sender) {
  if (!FView)
    return;
  if (TNotifyEvent Anterior = FView->GetPassoAnterior()) {
    Anterior(Sender);
    return;
  }
  const TDadosAssistente Antes = FAssistente->Dados();
  FAssistente->GuardarEntradas(FView->Etapa(), TFabricaEtapas::ColherDados(*FView));
  FAssistente->Voltar();
  if (!Atualizar()) {
    FAssistente->Restaurar(Antes);
    Messages::Info(MensagemEtapaIndisponivel());
    return;
  }
  // The step shown again may hold what it needs (its input kept) or not: Próximo as it
  // can move on, not as the step left behind had it.
  if (TAssistente::ProximoSegueView(FAssistente->Etapa()))
    ButtonProximo->setEnabled(FView->GetCanContinue());
}

void TViewPrincipal::ButtonFecharClick(QObject *) { close(); }

void TViewPrincipal::closeEvent(QCloseEvent *Event) {
  if (FSistemaRecusado || FFechamentoConfirmado) {
    Event->accept();
    return;
  }
  bool DefaultYes = true;
  QString Pergunta = FView ? FView->GetPerguntaEncerrar(DefaultYes) : QString();
  if (Pergunta.isEmpty())
    Pergunta = QStringLiteral("Quer realmente finalizar o assistente?");
  if (!Messages::Confirm(Pergunta, DefaultYes)) {
    Event->ignore();
    return;
  }
  ButtonFechar->setEnabled(false);
  ButtonProximo->setEnabled(false);
  ButtonAnterior->setEnabled(false);
  if (FView) {
    TViewEtapa *View = FView;
    TratarExcecoes([View] {
      if (TNotifyEvent Encerrar = View->GetEncerrar())
        Encerrar(View);
    });
  }
  FFechamentoConfirmado = true;
  TEspera::EncerrarEsperas(); // a view waiting on a server stops waiting
  Event->accept();
}

bool TViewPrincipal::FormKeyDown(QKeyEvent &Tecla) {
  if (Tecla.key() != Qt::Key_Escape || !ButtonFechar->isEnabled() || !ButtonFechar->isVisibleTo(this))
    return false;
  ButtonFecharClick(ButtonFechar);
  return true;
}

// The second press of a double click on a footer button would press it once more, and
// by then the button belongs to the next step: a double click on Próximo would pass a
// step without showing it. The pair counts as one click.
bool TViewPrincipal::SegundoCliqueNoRodape(QObject *Objeto, QEvent *Evento) const {
  if (Objeto != ButtonAnterior && Objeto != ButtonProximo && Objeto != ButtonFechar)
    return false;
  if (Evento->type() == QEvent::MouseButtonDblClick)
    return true;
  return Evento->type() == QEvent::MouseButtonPress &&
         static_cast<QMouseEvent *>(Evento)->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
}

bool TViewPrincipal::eventFilter(QObject *Objeto, QEvent *Evento) {
  if (SegundoCliqueNoRodape(Objeto, Evento))
    return true;
  if (Evento->type() != QEvent::KeyPress)
    return QWidget::eventFilter(Objeto, Evento);
  auto *Alvo = qobject_cast<QWidget *>(Objeto);
  if (!Alvo || Alvo->window() != this)
    return QWidget::eventFilter(Objeto, Evento);
  auto &Tecla = *static_cast<QKeyEvent *>(Evento);
  if (FormKeyDown(Tecla))
    return true;
  if (FView && (Tecla.key() == Qt::Key_Tab || Tecla.key() == Qt::Key_Backtab))
    OrdenarTab(FView);
  if (FView && (Alvo == FView || FView->isAncestorOf(Alvo)))
    return FView->TeclaPressionada(Tecla);
  return QWidget::eventFilter(Objeto, Evento);
}

void TViewPrincipal::MostrarErros() {
  if (FAssistente->Etapa() != TEtapaInstalacao::eiEtapa6_Feedback)
    return;
  LiberarView();
  TViewEtapa *View = TFabricaEtapas::CriarErros(*FAssistente);
  View->SetEtapa(FAssistente->Etapa());
  Exibir(View);
}

void TViewPrincipal::RetornarViewFeedback() {
  if (FAssistente->Etapa() != TEtapaInstalacao::eiEtapa6_Feedback)
    return;
  LiberarView();
  TViewEtapa *View = TFabricaEtapas::CriarView(*FAssistente);
  View->SetEtapa(FAssistente->Etapa());
  Exibir(View);
}
