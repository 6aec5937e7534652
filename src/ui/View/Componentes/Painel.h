// A plain panel: filled with its colour, optionally framed by a 1-pixel line. A panel
// that takes the keyboard focus shows it with a dotted frame inside its edge.
#pragma once

#include <QColor>
#include <QWidget>

class TPainel : public QWidget {
  Q_OBJECT
public:
  explicit TPainel(QWidget *Parent = nullptr, QColor Cor = QColor(255, 255, 255));

  QColor Cor() const { return FCor; }
  void SetCor(const QColor &Cor);
  QColor CorBorda() const { return FCorBorda; } // invalid: no frame
  void SetCorBorda(const QColor &Cor);

protected:
  void paintEvent(QPaintEvent *Event) override;

private:
  QColor FCor;
  QColor FCorBorda;
};
