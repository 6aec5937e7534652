#include "View/Componentes/LabelClicavel.h"

#include "View/Cores.h"

#include <QMouseEvent>

TLabelClicavel::TLabelClicavel(const QString &Texto, QWidget *Parent) : QLabel(Texto, Parent) {}

void TLabelClicavel::TornarLink() {
  QPalette Paleta = palette();
  Paleta.setColor(QPalette::WindowText, Cores::HotLight);
  setPalette(Paleta);
  QFont Fonte = font();
  Fonte.setUnderline(true);
  setFont(Fonte);
  setCursor(Qt::PointingHandCursor);
}

void TLabelClicavel::mousePressEvent(QMouseEvent *Event) {
  FPressionado = Event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(Event);
}

void TLabelClicavel::mouseReleaseEvent(QMouseEvent *Event) {
  const bool Clicou =
      FPressionado && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
  FPressionado = false;
  QLabel::mouseReleaseEvent(Event);
  if (Clicou)
    emit clicked();
}

// The second press of a double click starts no click of its own.
void TLabelClicavel::mouseDoubleClickEvent(QMouseEvent *Event) {
  FPressionado = false;
  Event->accept();
  if (Event->button() == Qt::LeftButton)
    emit DuploClique();
}
