/*
 * Shows the first step as two cards, Automático and Avançado, each covered by a clickable label,
 * and keeps FModo as the one choice between them. A click on a card's label toggles it through
 * LabelAutomaticoClick or LabelAvancadoClick. These pair Desmarcar and Marcar to paint the cards
 * and emit ProximoHabilitado. Key presses on a focused card reach TeclaNoCartao through the view's
 * event filter, and Enter pressed elsewhere goes through TeclaPressionada. The constructor paints
 * both cards unchosen before applying the mode it was given.
 */
#include "View/Etapa/Inicial.h"

#include "Helper/Fontes.h"
#include "Helper/Imagens.h"
#include "Service/Messages.h"
#include "View/Componentes/LabelClicavel.h"
#include "View/Componentes/Painel.h"
#include "View/Cores.h"

#include <QKeyEvent>
#include <QLabel>

namespace {
constexpr int LarguraCartao = 310;
constexpr int TopoCartao = 15 + 20;
// The cards start 15 + 20 = 35 px down, below the subtitle, and are 290 - 40 - 35 = 215 px high.
constexpr int AlturaCartao = 290 - 40 - TopoCartao;

// Makes one centred text line in a card, leaving one pixel free on each side (308 of 310 px).
QLabel *Texto(QWidget *Pai, const QString &Conteudo, const QFont &Fonte, int Topo, int Altura) {
  auto *Label = new QLabel(Conteudo, Pai);
  Label->setFont(Fonte);
  Label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  Label->setGeometry(1, Topo, LarguraCartao - 2, Altura);
  return Label;
}
} // namespace

TViewEtapaInicial::TViewEtapaInicial(QWidget *AOwner, TModoInstalacao Modo) : TViewEtapa(AOwner) {
  setWindowTitle(QStringLiteral("Olá, seja bem-vindo ao assistente de instalação de terminais"));
  PanelFoco = new QWidget(this);
  PanelFoco->setObjectName(QStringLiteral("PanelFoco"));
  PanelFoco->setGeometry(-50, -50, 10, 10);
  // It holds the focus when the view opens, so that no card has it; Tab leaves it for
  // the first card and never comes back to it.
  PanelFoco->setFocusPolicy(Qt::NoFocus);

  auto *Subtitulo = new QLabel(
      QStringLiteral("Agora ficou fácil instalar um novo terminal, selecione o tipo de instalação desejado:"),
      this);
  Subtitulo->setObjectName(QStringLiteral("LabelSubtitulo"));
  Subtitulo->setGeometry(0, 0, 660, 15);

  // The first card's left edge is 0; the second's is 660 - 310 = 350, flush with the right end of
  // the 660 px row.
  PanelAutomatico = CriarCartao(QStringLiteral("automatico.svg"), QStringLiteral("Automático"),
                                QStringLiteral("Buscar servidores automaticamente"),
                                QStringLiteral("Configuração rápida"), 0, LabelAutomatico);
  PanelAutomatico->setObjectName(QStringLiteral("PanelAutomatico"));
  PanelAvancado =
      CriarCartao(QStringLiteral("avancado.svg"), QStringLiteral("Avançado"),
                  QStringLiteral("Incluir informações manualmente"),
                  QStringLiteral("Configuração personalizada"), 660 - LarguraCartao, LabelAvancado);
  PanelAvancado->setObjectName(QStringLiteral("PanelAvancado"));
  setTabOrder(PanelFoco, PanelAutomatico);
  setTabOrder(PanelAutomatico, PanelAvancado);

  connect(LabelAutomatico, &TLabelClicavel::clicked, this, &TViewEtapaInicial::LabelAutomaticoClick);
  connect(LabelAvancado, &TLabelClicavel::clicked, this, &TViewEtapaInicial::LabelAvancadoClick);
  // A double click means the card: its first click may have withdrawn the choice, the
  // pair leaves it made.
  connect(LabelAutomatico, &TLabelClicavel::DuploClique, this, [this] {
    if (FModo != TModoInstalacao::miAutomatico)
      LabelAutomaticoClick();
  });
  connect(LabelAvancado, &TLabelClicavel::DuploClique, this, [this] {
    if (FModo != TModoInstalacao::miAvancado)
      LabelAvancadoClick();
  });
  // Both cards are first painted unchosen, which also leaves FModo at miIndefinido. The earlier
  // mode is clicked in only after that, so the click marks the card instead of toggling it off.
  Desmarcar(PanelAutomatico, LabelAutomatico);
  Desmarcar(PanelAvancado, LabelAvancado);
  if (Modo == TModoInstalacao::miAutomatico)
    LabelAutomaticoClick();
  else if (Modo == TModoInstalacao::miAvancado)
    LabelAvancadoClick();
}

// Builds a card: picture, title, a silver rule and two text lines. The clickable label is made
// last, spans the whole card and is raised, so a click anywhere on the card reaches it; it is
// handed back through Label. The card takes Tab focus, and this view filters its keys.
TPainel *TViewEtapaInicial::CriarCartao(const QString &Imagem, const QString &Titulo, const QString &Linha1,
                                        const QString &Linha2, int Esquerda, TLabelClicavel *&Label) {
  auto *Cartao = new TPainel(this);
  Cartao->setGeometry(Esquerda, TopoCartao, LarguraCartao, AlturaCartao);
  Cartao->setFocusPolicy(Qt::TabFocus);
  Cartao->installEventFilter(this);

  auto *Figura = new QLabel(Cartao);
  Figura->setPixmap(Imagens::Pixmap(Imagem));
  Figura->setAlignment(Qt::AlignCenter);
  Figura->setGeometry(1, 1, LarguraCartao - 2, 110);
  Texto(Cartao, Titulo, Fontes::Tahoma(15, true), 113, 22);
  auto *Separador = new TPainel(Cartao, Cores::Prata);
  Separador->setGeometry(1 + 15, 141, LarguraCartao - 2 - 30, 1);
  Texto(Cartao, Linha1, Fontes::Tahoma(12), 152, 15);
  Texto(Cartao, Linha2, Fontes::Tahoma(12), 172, 15);

  Label = new TLabelClicavel(QString(), Cartao);
  Label->setGeometry(0, 0, LarguraCartao, AlturaCartao);
  Label->setCursor(Qt::PointingHandCursor);
  Label->raise();
  return Cartao;
}

// Clears FModo and disables Próximo as well as repainting. The click handlers that choose the
// other card therefore call Marcar after this and set FModo last.
void TViewEtapaInicial::Desmarcar(TPainel *Cartao, TLabelClicavel *Label) {
  Cartao->SetCor(Cores::CinzaClaro);
  VincularEventosMouse(Label);
  Cartao->SetCorBorda(Cores::Prata);
  FModo = TModoInstalacao::miIndefinido;
  emit ProximoHabilitado(false);
}

void TViewEtapaInicial::Marcar(TPainel *Cartao, TLabelClicavel *Label) {
  Cartao->SetCor(Cores::AzulSelecao);
  DesvincularEventosMouse(Label);
  Cartao->SetCorBorda(Cores::HotLight);
  emit ProximoHabilitado(true);
}

// A click on the chosen card withdraws it: FModo goes back to miIndefinido and Próximo is turned
// off. Otherwise the other card is cleared and this one marked, with FModo set after both.
void TViewEtapaInicial::LabelAutomaticoClick() {
  if (FModo == TModoInstalacao::miAutomatico) {
    Desmarcar(PanelAutomatico, LabelAutomatico);
    return;
  }
  Desmarcar(PanelAvancado, LabelAvancado);
  Marcar(PanelAutomatico, LabelAutomatico);
  FModo = TModoInstalacao::miAutomatico;
}

void TViewEtapaInicial::LabelAvancadoClick() {
  if (FModo == TModoInstalacao::miAvancado) {
    Desmarcar(PanelAvancado, LabelAvancado);
    return;
  }
  Desmarcar(PanelAutomatico, LabelAutomatico);
  Marcar(PanelAvancado, LabelAvancado);
  FModo = TModoInstalacao::miAvancado;
}

// Refuses, with a message, only while neither card is chosen.
bool TViewEtapaInicial::GetProsseguir() {
  if (FModo != TModoInstalacao::miIndefinido)
    return true;
  Messages::Info(QStringLiteral("Selecione o tipo de instalação para continuar."));
  return false;
}

// Only Return and Enter are handled here. Outside the cards Enter is always swallowed, and it
// moves the focus to Próximo only when a mode is chosen.
bool TViewEtapaInicial::TeclaPressionada(QKeyEvent &Tecla) {
  if (Tecla.key() != Qt::Key_Return && Tecla.key() != Qt::Key_Enter)
    return false;
  if (PanelAutomatico->hasFocus() || PanelAvancado->hasFocus())
    return false; // the card's own: it chooses the card
  if (FModo != TModoInstalacao::miIndefinido)
    emit FocoProximoSolicitado();
  return true;
}

// Chooses without toggling: the click is sent only when another mode is held. For example, Enter
// on the already chosen Automático leaves it chosen, while Space on it would withdraw it.
void TViewEtapaInicial::Escolher(TPainel *Cartao) {
  const TModoInstalacao Modo =
      Cartao == PanelAutomatico ? TModoInstalacao::miAutomatico : TModoInstalacao::miAvancado;
  if (FModo != Modo)
    Cartao == PanelAutomatico ? LabelAutomaticoClick() : LabelAvancadoClick();
}

// Keys on a card: the arrows move to the other card, Space acts as a click on it, Enter
// chooses it and hands the focus to Próximo, so that a second Enter moves on.
bool TViewEtapaInicial::TeclaNoCartao(TPainel *Cartao, const QKeyEvent &Tecla) {
  TPainel *Outro = Cartao == PanelAutomatico ? PanelAvancado : PanelAutomatico;
  switch (Tecla.key()) {
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
    Outro->setFocus(Qt::TabFocusReason);
    return true;
  case Qt::Key_Space:
    Cartao == PanelAutomatico ? LabelAutomaticoClick() : LabelAvancadoClick();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    Escolher(Cartao);
    emit FocoProximoSolicitado();
    return true;
  default:
    return false;
  }
}

bool TViewEtapaInicial::eventFilter(QObject *Objeto, QEvent *Evento) {
  // Only key presses on the two cards are examined, so both static casts are to known types. Keys
  // TeclaNoCartao declines, and all other events, go on to the base filter.
  if ((Objeto == PanelAutomatico || Objeto == PanelAvancado) && Evento->type() == QEvent::KeyPress &&
      TeclaNoCartao(static_cast<TPainel *>(Objeto), *static_cast<QKeyEvent *>(Evento)))
    return true;
  return TViewEtapa::eventFilter(Objeto, Evento);
}

void TViewEtapaInicial::showEvent(QShowEvent *Event) {
  TViewEtapa::showEvent(Event);
  // The window hears the view only once it is shown: Próximo as the choice allows.
  emit ProximoHabilitado(FModo != TModoInstalacao::miIndefinido);
  // On each showing the focus returns to the hidden panel, so no card starts with the focus frame.
  PanelFoco->setFocus(Qt::OtherFocusReason);
}
