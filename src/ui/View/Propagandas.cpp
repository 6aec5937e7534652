/*
 * Shows two advertising pictures in turn in a borderless widget, with a pause button in its
 * bottom-right corner. The constructor loads both pictures and both button icons once. A
 * ten-second QTimer calls TimerPropagandaTimer, which flips FPropaganda and has MostrarImagem put
 * the matching picture in the label. resizeEvent stretches the label over the widget, moves the
 * button and redraws for the new size, while ButtonPauseClick stops or restarts the timer.
 */
#include "View/Propagandas.h"

#include "Helper/Fontes.h"
#include "Helper/Imagens.h"
#include "View/Cores.h"

#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace {
// Normal shows the first pixmap and Active, the mode Qt uses while the user interacts with the
// button, shows the second; both are drawn at 30x32.
QIcon ImagensBotao(const QString &Normal, const QString &Foco) {
  QIcon Icone;
  Icone.addPixmap(Imagens::Pixmap(Normal, QSize(30, 32)), QIcon::Normal);
  Icone.addPixmap(Imagens::Pixmap(Foco, QSize(30, 32)), QIcon::Active);
  return Icone;
}
} // namespace

TViewPropagandas::TViewPropagandas(QWidget *AOwner)
    : QWidget(AOwner), ImagePropaganda1(Imagens::Pixmap(QStringLiteral("propaganda1.svg"))),
      ImagePropaganda2(Imagens::Pixmap(QStringLiteral("propaganda2.svg"))),
      FImagesPause(ImagensBotao(QStringLiteral("pausa.svg"), QStringLiteral("pausa-foco.svg"))),
      FImagesPlay(ImagensBotao(QStringLiteral("play.svg"), QStringLiteral("play-foco.svg"))) {
  setWindowFlags(Qt::FramelessWindowHint);
  resize(540, 180);
  setFont(Fontes::Tahoma(11));
  setAutoFillBackground(true);
  QPalette Paleta = palette();
  Paleta.setColor(QPalette::Window, Cores::Propaganda);
  setPalette(Paleta);

  ImagePropaganda = new QLabel(this);
  ImagePropaganda->setAlignment(Qt::AlignCenter);
  ButtonPause = new QToolButton(this);
  ButtonPause->setAutoRaise(true);
  ButtonPause->setIcon(FImagesPause);
  ButtonPause->setIconSize(QSize(30, 32));
  ButtonPause->setToolTip(QStringLiteral("Pausar slide"));
  ButtonPause->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
  ButtonPause->resize(32, 30);
  connect(ButtonPause, &QToolButton::clicked, this, &TViewPropagandas::ButtonPauseClick);

  TimerPropaganda = new QTimer(this);
  TimerPropaganda->setInterval(10000);
  connect(TimerPropaganda, &QTimer::timeout, this, &TViewPropagandas::TimerPropagandaTimer);

  // Set to the second picture so that the call below flips it to the first, which is then shown at
  // once rather than after the first ten seconds.
  FPropaganda = TPropaganda::prImagem2;
  TimerPropagandaTimer();
  TimerPropaganda->start();
}

void TViewPropagandas::TimerPropagandaTimer() {
  FPropaganda = FPropaganda == TPropaganda::prImagem1 ? TPropaganda::prImagem2 : TPropaganda::prImagem1;
  ImagePropaganda->clear();
  MostrarImagem();
}

void TViewPropagandas::MostrarImagem() {
  const QPixmap &Imagem = FPropaganda == TPropaganda::prImagem1 ? ImagePropaganda1 : ImagePropaganda2;
  const QSize Area = size();
  // Shown at its own size, centred; shrunk to fit when the form is smaller.
  if (Imagem.width() > Area.width() || Imagem.height() > Area.height())
    ImagePropaganda->setPixmap(Imagem.scaled(Area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    ImagePropaganda->setPixmap(Imagem);
}

void TViewPropagandas::ButtonPauseClick() {
  // Toggled on the timer's own state, so the icon and tooltip below follow isActive after the
  // change.
  if (TimerPropaganda->isActive())
    TimerPropaganda->stop();
  else
    TimerPropaganda->start();
  const bool Ativo = TimerPropaganda->isActive();
  ButtonPause->setIcon(Ativo ? FImagesPause : FImagesPlay);
  ButtonPause->setToolTip(Ativo ? QStringLiteral("Pausar slide") : QStringLiteral("Play"));
}

void TViewPropagandas::resizeEvent(QResizeEvent *Event) {
  QWidget::resizeEvent(Event);
  ImagePropaganda->setGeometry(rect());
  // Five pixels in from the bottom-right corner: at 540x180 the 32x30 button sits at (503, 145).
  // raise keeps it above the label that now covers the widget, and MostrarImagem rescales the
  // picture for the new size.
  ButtonPause->move(width() - 5 - ButtonPause->width(), height() - 5 - ButtonPause->height());
  ButtonPause->raise();
  MostrarImagem();
}
