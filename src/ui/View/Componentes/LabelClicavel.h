// A label that reports clicks with the left button; optionally shown as a link
// (hot-light colour, underlined, hand cursor).
#pragma once

#include <QLabel>

class TLabelClicavel : public QLabel {
  Q_OBJECT
public:
  explicit TLabelClicavel(const QString &Texto = QString(), QWidget *Parent = nullptr);

  void TornarLink();

signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;

private:
  bool FPressionado = false;
};
