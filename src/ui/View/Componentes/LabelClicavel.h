// A label that reports clicks with the left button; optionally shown as a link
// (hot-light colour, underlined, hand cursor). A double click is one click (its first),
// then DuploClique: never two clicks. A link is reached with Tab, shows the focus with a
// dotted frame, and Space or Enter on it is a click.
#pragma once

#include <QLabel>

class TLabelClicavel : public QLabel {
  Q_OBJECT
public:
  explicit TLabelClicavel(const QString &Texto = QString(), QWidget *Parent = nullptr);

  void TornarLink();

signals:
  void clicked();
  void DuploClique();

protected:
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void mouseDoubleClickEvent(QMouseEvent *Event) override;
  void keyPressEvent(QKeyEvent *Event) override;
  void paintEvent(QPaintEvent *Event) override;

private:
  bool FPressionado = false;
};
