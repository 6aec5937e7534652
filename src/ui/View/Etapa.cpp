/*
 * Implements the base shared by the step views. The constructor sets up a frameless white 660×290
 * form with its font and two pictures. Controls in FVinculados route enter, leave, press and
 * release through the event filter to handlers that recolour each control's parent. paintEvent
 * adds the optional border.
 */
#include "View/Etapa.h"

#include "Helper/Fontes.h"
#include "Helper/Imagens.h"
#include "View/Componentes/Painel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

TViewEtapa::TViewEtapa(QWidget *AOwner)
    : QWidget(AOwner), FImagePC(Imagens::Pixmap(QStringLiteral("computador.svg"), QSize(32, 32))),
      FImageErro(Imagens::Pixmap(QStringLiteral("erro.svg"), QSize(33, 33))) {
  setWindowFlags(Qt::FramelessWindowHint);
  resize(660, 290);
  setFont(Fontes::Tahoma(12));
  // The white Window colour fills the form only because auto-fill is on.
  setAutoFillBackground(true);
  QPalette Paleta = palette();
  Paleta.setColor(QPalette::Window, Qt::white);
  setPalette(Paleta);
}

TViewEtapa::~TViewEtapa() = default;

// By default no key is consumed.
bool TViewEtapa::TeclaPressionada(QKeyEvent &) { return false; }

void TViewEtapa::ColorirPai(QObject *Sender, const QColor &Cor) {
  auto *Controle = qobject_cast<QWidget *>(Sender);
  QWidget *Pai = Controle ? Controle->parentWidget() : nullptr;
  // A TPainel paints its own colour, so it gets SetCor. Any other parent gets its Window palette
  // and auto-fill. A sender that is not a widget, or has no parent, changes nothing.
  if (auto *Painel = qobject_cast<TPainel *>(Pai)) {
    Painel->SetCor(Cor);
  } else if (Pai) {
    QPalette Paleta = Pai->palette();
    Paleta.setColor(QPalette::Window, Cor);
    Pai->setPalette(Paleta);
    Pai->setAutoFillBackground(true);
  }
}

// The colours are hover, normal, pressed and normal again. They hold the same values as
// Cores::CinzaSobre, CinzaClaro and Prata.
void TViewEtapa::MouseEnter(QObject *Sender) { ColorirPai(Sender, QColor(0xE6, 0xE6, 0xE6)); }
void TViewEtapa::MouseExit(QObject *Sender) { ColorirPai(Sender, QColor(0xF2, 0xF2, 0xF2)); }
void TViewEtapa::MouseDown(QObject *Sender) { ColorirPai(Sender, QColor(0xC0, 0xC0, 0xC0)); }
void TViewEtapa::MouseUp(QObject *Sender) { ColorirPai(Sender, QColor(0xF2, 0xF2, 0xF2)); }

void TViewEtapa::VincularEventosMouse(QWidget *Controle) {
  // The set keeps the filter from being installed twice on one control.
  if (!FVinculados.contains(Controle)) {
    FVinculados.insert(Controle);
    Controle->installEventFilter(this);
  }
}

void TViewEtapa::DesvincularEventosMouse(QWidget *Controle) {
  // remove is true only for a bound control, so unbinding twice does no harm.
  if (FVinculados.remove(Controle))
    Controle->removeEventFilter(this);
}

bool TViewEtapa::eventFilter(QObject *Objeto, QEvent *Evento) {
  // Objects filtered for other reasons pass through without being recoloured.
  if (FVinculados.contains(Objeto)) {
    switch (Evento->type()) {
    case QEvent::Enter:
      MouseEnter(Objeto);
      break;
    case QEvent::Leave:
      MouseExit(Objeto);
      break;
    case QEvent::MouseButtonPress:
      MouseDown(Objeto);
      break;
    case QEvent::MouseButtonRelease:
      MouseUp(Objeto);
      break;
    default:
      break;
    }
  }
  // Nothing is consumed: bound controls still receive every event.
  return QWidget::eventFilter(Objeto, Evento);
}

void TViewEtapa::SetBorda(const QColor &Cor) {
  FBorda = Cor;
  update();
}

void TViewEtapa::paintEvent(QPaintEvent *Event) {
  QWidget::paintEvent(Event);
  if (FBorda.isValid()) {
    QPainter Pintor(this);
    Pintor.setPen(FBorda);
    // Shrinking by one keeps the 1-pixel line inside the form.
    Pintor.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
