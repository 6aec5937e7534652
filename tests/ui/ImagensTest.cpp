// The wizard's pictures: every one is in the resources at its own size and draws
// something at any size asked for (from SVG, or from the PNG files of a build whose
// Qt has no SVG module).
#include "Helper/Imagens.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct TFigura {
  const char *Nome;
  QSize Natural;
};

const TFigura Figuras[] = {
    {"logo.svg", {110, 30}},      {"seta-proximo.svg", {12, 12}},  {"seta-anterior.svg", {12, 12}},
    {"computador.svg", {32, 32}}, {"erro.svg", {33, 33}},          {"automatico.svg", {150, 100}},
    {"avancado.svg", {150, 100}}, {"propaganda1.svg", {560, 170}}, {"propaganda2.svg", {560, 170}},
    {"pausa.svg", {30, 32}},      {"pausa-foco.svg", {30, 32}},    {"play.svg", {30, 32}},
    {"play-foco.svg", {30, 32}},  {"ajuda.svg", {16, 16}},         {"conexao-perdida.svg", {120, 120}},
};

int PixelsVisiveis(const QPixmap &Pixmap) {
  const QImage Imagem = Pixmap.toImage();
  int Visiveis = 0;
  for (int Y = 0; Y < Imagem.height(); ++Y)
    for (int X = 0; X < Imagem.width(); ++X)
      Visiveis += qAlpha(Imagem.pixel(X, Y)) > 0;
  return Visiveis;
}

} // namespace

TEST(Imagens, CadaFiguraTemSeuTamanhoEDesenhaEmQualquerTamanho) {
  for (const TFigura &F : Figuras) {
    SCOPED_TRACE(F.Nome);
    const QString Nome = QString::fromLatin1(F.Nome);
    EXPECT_EQ(Imagens::TamanhoNatural(Nome), F.Natural);
    const QPixmap Natural = Imagens::Pixmap(Nome);
    EXPECT_EQ(Natural.size(), F.Natural);
    EXPECT_GT(PixelsVisiveis(Natural), 0);
    const QPixmap Dobro = Imagens::Pixmap(Nome, F.Natural * 2);
    EXPECT_EQ(Dobro.size(), F.Natural * 2);
    EXPECT_GT(PixelsVisiveis(Dobro), PixelsVisiveis(Natural));
  }
}

TEST(Imagens, FiguraInexistenteDaPixmapVazio) {
  EXPECT_FALSE(Imagens::TamanhoNatural(QStringLiteral("nao-existe.svg")).isValid());
  EXPECT_TRUE(Imagens::Pixmap(QStringLiteral("nao-existe.svg")).isNull());
  const QPixmap ComTamanho = Imagens::Pixmap(QStringLiteral("nao-existe.svg"), QSize(8, 8));
  EXPECT_EQ(ComTamanho.size(), QSize(8, 8));
  EXPECT_EQ(PixelsVisiveis(ComTamanho), 0);
}
