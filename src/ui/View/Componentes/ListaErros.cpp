/*
 * Adds two things to a QListView for the failure list: wheel scrolling in whole lines through
 * TPassosRoda, and article links. A link is hit-tested by TDelegadoErro::SobreLink on the row's
 * visual rect, with the same geometry the delegate paints from. Hovering a link shows the hand
 * cursor, and releasing the left button on it opens the article.
 */
#include "View/Componentes/ListaErros.h"

#include "Platform.h"
#include "View/Componentes/DelegadoErro.h"
#include "View/Componentes/ModeloErros.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

TListaErros::TListaErros(QWidget *Parent) : QListView(Parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalScrollBar()->setSingleStep(17);
  // Rows are as tall as their descriptions need. The view measures them a batch at a
  // time while it is already showing the first ones, so a list of any length opens at once.
  setUniformItemSizes(false);
  setLayoutMode(QListView::Batched);
  setBatchSize(200);
  // Rows are only read: nothing is selected or edited.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
}

void TListaErros::wheelEvent(QWheelEvent *Event) {
  const int Passos = FPassosRoda.Passos(*Event);
  QScrollBar *Barra = verticalScrollBar();
  // One 120-unit notch gives Passos 1, which lowers the value by 17. Deltas too small for a step
  // change nothing until they add up.
  Barra->setValue(Barra->value() - Passos * Barra->singleStep());
  Event->accept();
}

QString TListaErros::LinkEm(const QPoint &Ponto) const {
  const QModelIndex Indice = indexAt(Ponto);
  // The list's own font is used to measure the link, the font the delegate receives in its option.
  if (!Indice.isValid() || !TDelegadoErro::SobreLink(visualRect(Indice), Ponto, font()))
    return QString();
  return Indice.data(TModeloErros::PapelLinkArtigo).toString();
}

void TListaErros::mouseMoveEvent(QMouseEvent *Event) {
  if (LinkEm(Event->position().toPoint()).isEmpty())
    viewport()->unsetCursor();
  else
    viewport()->setCursor(Qt::PointingHandCursor);
  QListView::mouseMoveEvent(Event);
}

void TListaErros::mouseReleaseEvent(QMouseEvent *Event) {
  // The base class handles the release first, then a left release on a link opens the article.
  QListView::mouseReleaseEvent(Event);
  if (Event->button() != Qt::LeftButton)
    return;
  const QString Link = LinkEm(Event->position().toPoint());
  if (Link.isEmpty())
    return;
  try {
    Platform::Get().OpenUrl(Link.toStdString());
  } catch (...) {
  }
}
