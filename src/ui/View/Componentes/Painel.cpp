/*
 * Paints TPainel in order: its fill, then the optional border, then the focus frame. Each setter
 * repaints through update().
 */
#include "View/Componentes/Painel.h"

#include "View/Cores.h"

#include <QPainter>

TPainel::TPainel(QWidget *Parent, QColor Cor) : QWidget(Parent), FCor(Cor) {}

void TPainel::SetCor(const QColor &Cor) {
  FCor = Cor;
  update();
}

void TPainel::SetCorBorda(const QColor &Cor) {
  FCorBorda = Cor;
  update();
}

void TPainel::paintEvent(QPaintEvent *) {
  QPainter Pintor(this);
  Pintor.fillRect(rect(), FCor);
  if (FCorBorda.isValid()) {
    Pintor.setPen(FCorBorda);
    // Shrinking by one keeps the 1-pixel pen inside the widget.
    Pintor.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (hasFocus()) {
    Pintor.setPen(QPen(Cores::HotLight, 1, Qt::DotLine));
    // The focus frame is inset by 3 so it lies inside the border.
    Pintor.drawRect(rect().adjusted(3, 3, -4, -4));
  }
}
