// The faces the wizard draws with: each family from a face that exists (the system's own,
// the wizard's file, else a sans alternative), every text in a sans face of its own on
// the windows platform too, and the bold Tahoma of titles drawn bold.
#include "Helper/Fontes.h"
#include "ui/Apoio/NaJanela.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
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

struct TCasoFace {
  const char *Caso;
  QString Familia;
  bool TemArquivo;
  QStringList Alternativas;
  QHash<QString, QString> Resolvidas; // family asked -> family of the face drawn; absent: none
  Fontes::TEscolhaFace Esperada;
};

TEST(Fontes, FaceChosenFromWhatTheSystemDraws) {
  using Fontes::TOrigemFace;
  const QString Tahoma = QStringLiteral("Tahoma"), Arial = QStringLiteral("Arial"),
                Liberation = QStringLiteral("Liberation Sans"), DejaVu = QStringLiteral("DejaVu Sans"),
                ShellDlg = QStringLiteral("MS Shell Dlg"),
                Matematica = QStringLiteral("DejaVu Math TeX Gyre");
  const QStringList Sans = {Liberation, DejaVu, QStringLiteral("Noto Sans")};
  const QList<TCasoFace> Casos = {
      {"a real Windows: its own Arial", Arial, false, Sans, {{Arial, Arial}}, {TOrigemFace::Propria, Arial}},
      {"a real Windows: its own Tahoma, the file left alone",
       Tahoma,
       true,
       Sans,
       {{Tahoma, Tahoma}, {Liberation, Liberation}},
       {TOrigemFace::Propria, Tahoma}},
      {"Wine: a Tahoma listed without a file, drawn in another face",
       Tahoma,
       true,
       Sans,
       {{Tahoma, Matematica}, {Liberation, Liberation}},
       {TOrigemFace::Arquivo, Tahoma}},
      {"no Tahoma and no file: the first alternative the system has",
       Tahoma,
       false,
       Sans,
       {{DejaVu, DejaVu}},
       {TOrigemFace::Substituta, DejaVu}},
      {"Wine: an Arial listed for a substitute with no file",
       Arial,
       false,
       Sans,
       {{Arial, Matematica}, {Liberation, Liberation}, {DejaVu, DejaVu}},
       {TOrigemFace::Substituta, Liberation}},
      {"an Arial Qt draws from Liberation Sans on its own is given it for good",
       Arial,
       false,
       Sans,
       {{Arial, QStringLiteral("liberation sans")}, {Liberation, QStringLiteral("LIBERATION SANS")}},
       {TOrigemFace::Substituta, Liberation}},
      {"Wine: MS Shell Dlg with no face is drawn in the Tahoma loaded",
       ShellDlg,
       false,
       QStringList{Tahoma} + Sans,
       {{ShellDlg, Matematica}, {Tahoma, Tahoma}, {Liberation, Liberation}},
       {TOrigemFace::Substituta, Tahoma}},
      {"an alternative drawn from another face is no alternative",
       ShellDlg,
       false,
       QStringList{Tahoma} + Sans,
       {{ShellDlg, Matematica}, {Tahoma, Liberation}, {Liberation, Liberation}},
       {TOrigemFace::Substituta, Liberation}},
      {"nothing to draw it with: Qt's own fallback stays", Arial, false, Sans, {{Arial, Matematica}}, {}},
  };
  for (const TCasoFace &C : Casos) {
    SCOPED_TRACE(C.Caso);
    const Fontes::TEscolhaFace Escolha = Fontes::EscolherFace(
        C.Familia, C.TemArquivo, C.Alternativas, [&](const QString &F) { return C.Resolvidas.value(F); });
    EXPECT_EQ(int(Escolha.Origem), int(C.Esperada.Origem));
    EXPECT_EQ(Escolha.Familia.toStdString(), C.Esperada.Familia.toStdString());
  }
}

// A face's own word on its letters (the PANOSE classification of its OS/2 table): Latin
// text with sans-serif strokes (normal, obtuse, perpendicular, flared or rounded).
bool FaceSemSerifa(const QRawFont &Face) {
  const QByteArray Os2 = Face.fontTable("OS/2");
  if (Os2.size() < 34)
    return false;
  const int Tipo = quint8(Os2.at(32)), Serifa = quint8(Os2.at(33));
  return Tipo == 2 && Serifa >= 11 && Serifa <= 15;
}

// Every family the wizard draws with, the default of texts given no face included (Wine
// lists "MS Shell Dlg" without a face of it and Qt drew it in a serif one), comes out in
// a sans face the font database holds, and Tahoma as Tahoma.
void FacesSaoSansDeArquivo() {
  const QList<QPair<const char *, QFont>> Familias = {{"Tahoma", Fontes::Tahoma(12)},
                                                      {"Tahoma bold", Fontes::Tahoma(16, true)},
                                                      {"Arial", Fontes::Arial(13)},
                                                      {"Arial bold", Fontes::Arial(15, true)},
                                                      {"default", QGuiApplication::font()}};
  for (const auto &[Nome, Fonte] : Familias) {
    SCOPED_TRACE(Nome);
    const QString Familia = QFontInfo(Fonte).family();
    ASSERT_FALSE(Familia.isEmpty()) << Fonte.family().toStdString() << " is drawn in no face";
    EXPECT_FALSE(QFontDatabase::styles(Familia).isEmpty())
        << Familia.toStdString() << " has no face in the font database";
    const QRawFont Face = QRawFont::fromFont(Fonte);
    EXPECT_TRUE(Face.supportsCharacter(QChar(u'ç')));
    EXPECT_TRUE(FaceSemSerifa(Face)) << Fonte.family().toStdString() << " drawn in " << Familia.toStdString()
                                     << ", not a sans face";
  }
  EXPECT_EQ(QFontInfo(Fontes::Tahoma(12)).family().toLower().toStdString(), "tahoma");
}

// Run by Fontes.EveryTextInASansFaceThatExists in a child on the windows platform.
TEST(FontesNaJanela, EveryTextInASansFaceThatExists) {
  if (!NaJanela::EstaNaJanela())
    GTEST_SKIP() << "run by Fontes.EveryTextInASansFaceThatExists only";
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("windows"));
  FacesSaoSansDeArquivo();
}

TEST(Fontes, EveryTextInASansFaceThatExists) {
#ifdef Q_OS_WIN
  NaJanela::Rodar("FontesNaJanela.EveryTextInASansFaceThatExists");
#else
  FacesSaoSansDeArquivo();
#endif
}

} // namespace
