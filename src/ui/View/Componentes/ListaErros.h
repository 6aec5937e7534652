// The list of the failure view: rows drawn by TDelegadoErro from a TModeloErros, stacked
// from the top. It scrolls 17 pixels per line and one line per wheel step, like the
// scroll boxes of the wizard; the link of a row opens its article.
#pragma once

#include "View/Componentes/PassosRoda.h"

#include <QListView>

class TListaErros : public QListView {
  Q_OBJECT
public:
  explicit TListaErros(QWidget *Parent = nullptr);

protected:
  void wheelEvent(QWheelEvent *Event) override; // one line per wheel step
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;

private:
  // The article of the row under Ponto when Ponto falls on its link; empty otherwise.
  QString LinkEm(const QPoint &Ponto) const;

  TPassosRoda FPassosRoda;
};
