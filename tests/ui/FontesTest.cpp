// The bold Tahoma of titles must look bold: drawn in both faces, the bold text has
// clearly thicker strokes (more dark pixels) than the regular one.
#include "Helper/Fontes.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

int PixelsEscuros(const QFont &Fonte, const QString &Texto) {
  QImage Imagem(600, 60, QImage::Format_RGB32);
  Imagem.fill(Qt::white);
  {
    QPainter P(&Imagem);
    P.setFont(Fonte);
    P.setPen(Qt::black);
    P.drawText(QRect(4, 4, 592, 52), Qt::AlignLeft | Qt::AlignVCenter, Texto);
  }
  int Escuros = 0;
  for (int Y = 0; Y < Imagem.height(); ++Y)
    for (int X = 0; X < Imagem.width(); ++X)
      if (qGray(Imagem.pixel(X, Y)) < 128)
        ++Escuros;
  return Escuros;
}

TEST(Fontes, BoldTahomaIsDrawnBold) {
  const QString Texto = QStringLiteral("Terminal instalado com sucesso!");
  // The sizes of the titles: conclusion, cards, server tiles, failures.
  for (const int Tamanho : {12, 13, 15, 16}) {
    SCOPED_TRACE(Tamanho);
    const QFont Regular = Fontes::Tahoma(Tamanho), Negrito = Fontes::Tahoma(Tamanho, true);
    EXPECT_TRUE(QFontInfo(Negrito).bold());
    EXPECT_FALSE(QFontInfo(Regular).bold());
    const int Fino = PixelsEscuros(Regular, Texto), Grosso = PixelsEscuros(Negrito, Texto);
    EXPECT_GT(Fino, 0);
    // A bold face has about half again as much ink; a synthetic or missing bold
    // stays within a few per cent.
    EXPECT_GT(Grosso, Fino * 13 / 10) << "regular " << Fino << ", bold " << Grosso << ", family "
                                      << QFontInfo(Negrito).family().toStdString() << " style "
                                      << QFontInfo(Negrito).styleName().toStdString();
  }
}

} // namespace
