// The slideshow: first slide, switching, pausing.
#include "View/Propagandas.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

using TPropaganda = TViewPropagandas::TPropaganda;

// Starts on image 1 with a running 10 s timer and an image already loaded.
TEST(Propagandas, ComecaNoPrimeiroSlideComOTimerDeDezSegundos) {
  TViewPropagandas V;
  EXPECT_EQ(V.Propaganda(), TPropaganda::prImagem1);
  EXPECT_TRUE(V.TimerPropaganda->isActive());
  EXPECT_EQ(V.TimerPropaganda->interval(), 10000);
  EXPECT_EQ(V.ButtonPause->toolTip(), QStringLiteral("Pausar slide"));
  EXPECT_EQ(V.palette().color(QPalette::Window), QColor(44, 29, 72));
  EXPECT_FALSE(V.ImagePropaganda->pixmap().isNull());
}

TEST(Propagandas, CadaPassoDoTimerAlternaOsSlides) {
  TViewPropagandas V;
  const QImage Primeiro = V.ImagePropaganda->pixmap().toImage();
  // The timer slot is called directly, so the slides alternate without waiting: image 2, then
  // image 1 with the same pixels as at the start.
  V.TimerPropagandaTimer();
  EXPECT_EQ(V.Propaganda(), TPropaganda::prImagem2);
  EXPECT_NE(V.ImagePropaganda->pixmap().toImage(), Primeiro);
  V.TimerPropagandaTimer();
  EXPECT_EQ(V.Propaganda(), TPropaganda::prImagem1);
  EXPECT_EQ(V.ImagePropaganda->pixmap().toImage(), Primeiro);
}

// Pausing stops the timer and shows "Play"; resuming restarts it and keeps the current slide.
TEST(Propagandas, PausarMantemOSlideERetomarNaoTrocaNaHora) {
  TViewPropagandas V;
  V.ButtonPause->click();
  EXPECT_FALSE(V.TimerPropaganda->isActive());
  EXPECT_EQ(V.ButtonPause->toolTip(), QStringLiteral("Play"));
  EXPECT_EQ(V.Propaganda(), TPropaganda::prImagem1);
  V.ButtonPause->click();
  EXPECT_TRUE(V.TimerPropaganda->isActive());
  EXPECT_EQ(V.ButtonPause->toolTip(), QStringLiteral("Pausar slide"));
  EXPECT_EQ(V.Propaganda(), TPropaganda::prImagem1);
}

TEST(Propagandas, BotaoNoCantoInferiorDireito) {
  TViewPropagandas V;
  V.resize(620, 200);
  V.show();
  // The button is anchored 5 px from the right and bottom: x = 620 - 5 - 32 = 583, y = 200 - 5 -
  // 30 = 165.
  EXPECT_EQ(V.ButtonPause->geometry(), QRect(620 - 5 - 32, 200 - 5 - 30, 32, 30));
}
