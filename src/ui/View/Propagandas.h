// The maker's advertising pictures, shown in turn every ten seconds while the user
// waits; a button pauses and resumes them.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

class TViewPropagandas : public QWidget {
  Q_OBJECT
public:
  enum class TPropaganda { prImagem1 = 0, prImagem2 = 1 };

  explicit TViewPropagandas(QWidget *AOwner = nullptr);

  TPropaganda Propaganda() const { return FPropaganda; }
  void TimerPropagandaTimer();
  void ButtonPauseClick();

  QTimer *TimerPropaganda = nullptr;
  QToolButton *ButtonPause = nullptr;
  QLabel *ImagePropaganda = nullptr;

protected:
  void resizeEvent(QResizeEvent *Event) override;

private:
  void MostrarImagem();

  TPropaganda FPropaganda = TPropaganda::prImagem2;
  QPixmap ImagePropaganda1;
  QPixmap ImagePropaganda2;
  QIcon FImagesPause;
  QIcon FImagesPlay;
};
