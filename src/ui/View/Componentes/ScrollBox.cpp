/*
 * Builds a borderless scroll area with a single content widget. Its vertical layout ends in a
 * stretch. AddControl inserts before that stretch, so controls stack from the top. The wheel
 * scrolls whole lines through TPassosRoda.
 */
#include "View/Componentes/ScrollBox.h"

#include <QScrollBar>
#include <QWheelEvent>

TScrollBox::TScrollBox(QWidget *Parent)
    : QScrollArea(Parent), FConteudo(new QWidget), FLayout(new QVBoxLayout) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus); // its controls take the focus; Tab makes no stop on the box
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(17);
  FConteudo->setAutoFillBackground(false);
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->setSpacing(0);
  // The stretch stays the last item, and the rest of the code relies on that.
  FLayout->addStretch(0);
  FConteudo->setLayout(FLayout);
  setWidget(FConteudo);
  viewport()->setAutoFillBackground(false);
}

void TScrollBox::AddControl(QWidget *Controle, bool Preencher) {
  // count() - 1 is the stretch's index: with two controls, count is 3 and the new control goes to
  // index 2. A stretch factor of 1 outweighs the trailing stretch's 0, so that control takes the
  // spare height.
  FLayout->insertWidget(FLayout->count() - 1, Controle, Preencher ? 1 : 0);
  Controle->show();
}

QList<QWidget *> TScrollBox::Controls() const {
  QList<QWidget *> Resultado;
  for (int I = 0; I < FLayout->count(); ++I) {
    // Items without a widget, such as the stretch, are skipped.
    if (QWidget *W = FLayout->itemAt(I)->widget())
      Resultado.append(W);
  }
  return Resultado;
}

void TScrollBox::wheelEvent(QWheelEvent *Event) {
  const int Passos = FPassosRoda.Passos(*Event);
  QScrollBar *Barra = verticalScrollBar();
  // One notch lowers the value by one 17-pixel line.
  Barra->setValue(Barra->value() - Passos * Barra->singleStep());
  Event->accept();
}
