/*
 * Makes a QLabel clickable. A left-button press arms FPressionado, and the matching release emits
 * clicked only when that press was armed and the release lands inside the label. A double click
 * disarms the flag and emits DuploClique instead. TornarLink gives the label a focus policy, and
 * keyPressEvent and paintEvent need that policy before they treat Space or Enter as a click and
 * draw the focus frame.
 */
#include "View/Componentes/LabelClicavel.h"

#include "View/Cores.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TLabelClicavel::TLabelClicavel(const QString &Texto, QWidget *Parent) : QLabel(Texto, Parent) {}

// Palette and font are copied and then changed, so every other role and attribute stays as
// inherited. Tab focus alone means a mouse click does not move the focus here.
void TLabelClicavel::TornarLink() {
  QPalette Paleta = palette();
  Paleta.setColor(QPalette::WindowText, Cores::HotLight);
  setPalette(Paleta);
  QFont Fonte = font();
  Fonte.setUnderline(true);
  setFont(Fonte);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void TLabelClicavel::keyPressEvent(QKeyEvent *Event) {
  const int Tecla = Event->key();
  // QLabel's default policy is NoFocus, so until TornarLink or another setFocusPolicy these keys
  // go on to QLabel untouched.
  if (focusPolicy() != Qt::NoFocus &&
      (Tecla == Qt::Key_Space || Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter)) {
    Event->accept();
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(Event);
}

void TLabelClicavel::paintEvent(QPaintEvent *Event) {
  QLabel::paintEvent(Event);
  if (hasFocus()) {
    QPainter Pintor(this);
    // The frame takes the text colour, which on a link is the hot-light colour.
    Pintor.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    Pintor.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TLabelClicavel::mousePressEvent(QMouseEvent *Event) {
  // A press with any other button disarms, so a right press followed by a left release gives no
  // click.
  FPressionado = Event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(Event);
}

void TLabelClicavel::mouseReleaseEvent(QMouseEvent *Event) {
  // A release dragged outside the label cancels the click, as a push button does.
  const bool Clicou =
      FPressionado && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
  FPressionado = false;
  QLabel::mouseReleaseEvent(Event);
  if (Clicou)
    emit clicked();
}

// The second press of a double click starts no click of its own.
void TLabelClicavel::mouseDoubleClickEvent(QMouseEvent *Event) {
  // Qt delivers press, release, double-click, release. Clearing the flag here makes that last
  // release fail the FPressionado test.
  FPressionado = false;
  Event->accept();
  if (Event->button() == Qt::LeftButton)
    emit DuploClique();
}
