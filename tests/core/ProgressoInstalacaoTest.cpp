// The copy's figures: how often they reach a front end, how they read, and the entry
// count that the archives' end records give before anything is extracted.
#include "Engine/ExtratorZip.h"
#include "Engine/RelatorProgresso.h"
#include "Engine/TextoProgresso.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ZipFixture::TipoEntrada;

namespace {

using Relatos = QList<TProgressoInstalacao>;

TProgressoInstalacao Figura(TFaseProgresso Fase, qint64 Feito, qint64 Total, qint64 Bytes = 0,
                            qint64 Parado = 0) {
  return TProgressoInstalacao{Fase, Feito, Total, Bytes, Parado};
}

// An interval that never passes inside a test: only the start, the last item and the
// end of a phase get through.
TEST(RelatorProgresso, PassesOnTheStartTheLastItemAndTheEndWhileTheIntervalRuns) {
  Relatos Vistos;
  TRelatorProgresso Relator([&](const TProgressoInstalacao &P) { Vistos << P; }, std::chrono::hours(1));
  Relator.Iniciar(TFaseProgresso::Download, 3);
  Relator.Avancar(1, 100);
  Relator.Avancar(1, 100);
  Relator.Avancar(1, 50);
  Relator.Iniciar(TFaseProgresso::Arquivos, 2);
  Relator.Avancar();
  Relator.Avancar();
  Relator.Encerrar();
  Relator.Encerrar(); // already without figures: nothing more
  EXPECT_EQ(Vistos,
            Relatos({Figura(TFaseProgresso::Download, 0, 3), Figura(TFaseProgresso::Download, 3, 3, 250),
                     Figura(TFaseProgresso::Arquivos, 0, 2), Figura(TFaseProgresso::Arquivos, 2, 2),
                     Figura(TFaseProgresso::Nenhuma, 0, 0)}));
  EXPECT_EQ(Relator.Atual(), TProgressoInstalacao{});
}

TEST(RelatorProgresso, PassesOnEveryStepWhenTheIntervalIsZero) {
  Relatos Vistos;
  TRelatorProgresso Relator([&](const TProgressoInstalacao &P) { Vistos << P; }, std::chrono::seconds(0));
  Relator.Iniciar(TFaseProgresso::Arquivos, 0); // a total that is not known
  Relator.Avancar();
  Relator.Avancar();
  EXPECT_EQ(Vistos, Relatos({Figura(TFaseProgresso::Arquivos, 0, 0), Figura(TFaseProgresso::Arquivos, 1, 0),
                             Figura(TFaseProgresso::Arquivos, 2, 0)}));
}

TEST(RelatorProgresso, CountsWithoutADestination) {
  TRelatorProgresso Relator;
  Relator.Iniciar(TFaseProgresso::Download, 2);
  Relator.Avancar(2, 10);
  EXPECT_EQ(Relator.Atual(), Figura(TFaseProgresso::Download, 2, 2, 10));
}

TEST(TextoProgresso, ReadsInBrazilianPortuguese) {
  const struct {
    TProgressoInstalacao Progresso;
    QString Texto;
  } Casos[] = {
      {Figura(TFaseProgresso::Nenhuma, 5, 9), ""},
      {Figura(TFaseProgresso::Download, 0, 256), "Partes baixadas: 0 de 256 (0,0 MiB)"},
      {Figura(TFaseProgresso::Download, 12, 1300, 12 * 1048576 + 524288),
       "Partes baixadas: 12 de 1.300 (12,5 MiB)"},
      {Figura(TFaseProgresso::Arquivos, 1200, 4001), "Arquivos instalados: 1.200 de 4.001"},
      {Figura(TFaseProgresso::Download, 12, 1300, 12 * 1048576, 25),
       "Partes baixadas: 12 de 1.300 (12,0 MiB), sem dados do servidor há 25 s"},
  };
  for (const auto &Caso : Casos)
    EXPECT_EQ(TTextoProgresso::Texto(Caso.Progresso), Caso.Texto);
}

// A wait for the server shows at once, each new second of it too, and the next piece
// that arrives clears it at once, whatever the interval.
TEST(RelatorProgresso, AWaitShowsAtOnceAndTheNextPieceClearsIt) {
  Relatos Vistos;
  TRelatorProgresso Relator([&](const TProgressoInstalacao &P) { Vistos << P; }, std::chrono::hours(1));
  Relator.Parado(5); // no figures yet: nothing to say
  Relator.Iniciar(TFaseProgresso::Download, 3);
  Relator.Avancar(1, 100);
  Relator.Parado(5);
  Relator.Parado(5);
  Relator.Parado(6);
  Relator.Avancar(1, 100);
  EXPECT_EQ(
      Vistos,
      Relatos({Figura(TFaseProgresso::Download, 0, 3), Figura(TFaseProgresso::Download, 1, 3, 100, 5),
               Figura(TFaseProgresso::Download, 1, 3, 100, 6), Figura(TFaseProgresso::Download, 2, 3, 200)}));
}

class ContagemZip : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(Pasta.isValid()); }
  QString Caminho(const QString &Nome) const { return Pasta.path() + "/" + Nome; }
  QTemporaryDir Pasta;
};

// The count is what the extraction will go through, refused entries and folders
// included, so that the figures end exactly at the total.
TEST_F(ContagemZip, AnnouncesEveryEntryTheExtractionGoesThrough) {
  const QString Zip = Caminho("Programas.zip");
  ZipFixture::Gravar(Zip, {{.Nome = "a.exe", .Conteudo = "a"},
                           {.Nome = "sub/", .Tipo = TipoEntrada::Pasta},
                           {.Nome = "sub/b.dll", .Conteudo = QByteArray(70000, 'b'), .Comprimir = false},
                           {.Nome = "../fora.txt", .Conteudo = "fora"}});
  ASSERT_EQ(TExtratorZip::ContarEntradas(Zip), 4);
  int Lidas = 0;
  ASSERT_TRUE(QDir().mkpath(Caminho("destino")));
  const TResultadoExtracao R = TExtratorZip::Extrair(Zip, Caminho("destino/"), [&] { ++Lidas; });
  EXPECT_EQ(Lidas, 4);
  EXPECT_EQ(R.Arquivos, 2) << R.Falhas.join('\n').toStdString();
  EXPECT_EQ(R.Recusados, QStringList({"../fora.txt"}));
}

TEST_F(ContagemZip, AnswersMinusOneWithoutAnEndRecord) {
  const struct {
    const char *Nome;
    QByteArray Conteudo;
  } Casos[] = {{"vazio.zip", QByteArray()},
               {"texto.zip", QByteArray("isto nao e um zip, so texto com mais de vinte e dois bytes")},
               {"cortado.zip", ZipFixture::Criar({{.Nome = "a", .Conteudo = "a"}}).chopped(10)}};
  for (const auto &Caso : Casos) {
    QFile F(Caminho(Caso.Nome));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Caso.Conteudo);
    F.close();
    EXPECT_EQ(TExtratorZip::ContarEntradas(F.fileName()), -1) << Caso.Nome;
  }
  EXPECT_EQ(TExtratorZip::ContarEntradas(Caminho("nao-existe.zip")), -1);
}

TEST_F(ContagemZip, CountsAnEmptyArchive) {
  const QString Zip = Caminho("vazio.zip");
  ZipFixture::Gravar(Zip, {});
  EXPECT_EQ(TExtratorZip::ContarEntradas(Zip), 0);
}

// More than 65535 entries: the classic record says 0xFFFF and the ZIP64 one counts.
TEST_F(ContagemZip, ReadsTheZip64RecordOfALargeArchive) {
  QList<ZipFixture::Entrada> Entradas;
  for (int I = 0; I < 65540; ++I)
    Entradas << ZipFixture::Entrada{.Nome = QStringLiteral("p/%1").arg(I), .Comprimir = false};
  const QString Zip = Caminho("grande.zip");
  ZipFixture::Gravar(Zip, Entradas);
  EXPECT_EQ(TExtratorZip::ContarEntradas(Zip), 65540);
}

} // namespace
