// A borderless scroll box whose child controls are stacked from the top. A control
// added with Preencher takes all the room left. It scrolls 17 pixels per line and
// one line per wheel step.
#pragma once

#include "View/Componentes/PassosRoda.h"

#include <QList>
#include <QScrollArea>
#include <QVBoxLayout>

class TScrollBox : public QScrollArea {
  Q_OBJECT
public:
  explicit TScrollBox(QWidget *Parent = nullptr);

  void AddControl(QWidget *Controle, bool Preencher);
  QList<QWidget *> Controls() const; // in order, top first
  int ControlCount() const { return int(Controls().size()); }
  QWidget *Conteudo() const { return FConteudo; }

protected:
  void wheelEvent(QWheelEvent *Event) override; // one line per wheel step

private:
  QWidget *FConteudo;
  QVBoxLayout *FLayout;
  TPassosRoda FPassosRoda;
};
