// Extraction of package archives into a terminal folder: folders kept, files replaced,
// and entries that would land outside the folder refused while the rest installs.
#include "Engine/ExtratorZip.h"
#include "Exceptions.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ZipFixture::Entrada;
using ZipFixture::TipoEntrada;

namespace {

QByteArray Ler(const QString &Caminho) {
  QFile F(Caminho);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<ausente>");
}

class ExtratorZip : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Raiz.isValid());
    Destino = Raiz.path() + "/terminal/";
    Fora = Raiz.path() + "/fora/";
    ASSERT_TRUE(QDir().mkpath(Destino));
    ASSERT_TRUE(QDir().mkpath(Fora));
    Zip = Raiz.path() + "/Programas.zip.tmp";
  }

  QTemporaryDir Raiz;
  QString Destino, Fora, Zip;
};

TEST_F(ExtratorZip, KeepsFoldersAndReplacesFilesWhateverTheirAttributes) {
  QFile::remove(Destino + "a.exe");
  {
    QFile Antigo(Destino + "a.exe");
    ASSERT_TRUE(Antigo.open(QIODevice::WriteOnly));
    Antigo.write("versao antiga");
  }
  QFile::setPermissions(Destino + "a.exe", QFile::ReadOwner); // read-only, left by an earlier installation
  ZipFixture::Gravar(Zip, {{.Nome = "a.exe", .Conteudo = "novo a"},
                           {.Nome = "sub/", .Tipo = TipoEntrada::Pasta},
                           {.Nome = "sub/b.dll", .Conteudo = QByteArray(70000, 'b'), .Comprimir = false},
                           {.Nome = "win\\c.ini", .Conteudo = "c"},
                           {.Nome = "./d.txt", .Conteudo = "d"},
                           {.Nome = "vazio.txt", .Conteudo = ""}});

  const TResultadoExtracao R = TExtratorZip::Extrair(Zip, Destino);

  EXPECT_TRUE(R.Recusados.isEmpty());
  EXPECT_TRUE(R.Falhas.isEmpty()) << R.Falhas.join('\n').toStdString();
  EXPECT_EQ(Ler(Destino + "a.exe"), "novo a");
  // Replaced, not written into: the new file is not read-only. (Here the old file's
  // mode never stops a replace, and root may write into a read-only file, so the
  // contents alone would not show an in-place write.)
  EXPECT_TRUE(QFileInfo(Destino + "a.exe").permissions() & QFile::WriteOwner);
  EXPECT_EQ(Ler(Destino + "sub/b.dll"), QByteArray(70000, 'b'));
  EXPECT_EQ(Ler(Destino + "win/c.ini"), "c");
  EXPECT_EQ(Ler(Destino + "d.txt"), "d");
  EXPECT_EQ(Ler(Destino + "vazio.txt"), "");
}

TEST_F(ExtratorZip, RefusesEntriesLandingOutsideAndInstallsTheRest) {
  // A link already in the terminal folder that points out of it.
  ASSERT_TRUE(QFile::link(Fora, Destino + "saida"));
  const QString Absoluto = Fora + "absoluto.txt";
  ZipFixture::Gravar(Zip, {{.Nome = "antes.txt", .Conteudo = "1"},
                           {.Nome = "../fora/subiu.txt", .Conteudo = "x"},
                           {.Nome = "sub/../../fora/desviou.txt", .Conteudo = "x"},
                           {.Nome = "..\\fora\\barra.txt", .Conteudo = "x"},
                           {.Nome = Absoluto, .Conteudo = "x"},
                           {.Nome = "ligacao", .Tipo = TipoEntrada::Link, .Alvo = "../fora"},
                           {.Nome = "raiz", .Tipo = TipoEntrada::Link, .Alvo = "/etc"},
                           {.Nome = "saida/atravessou.txt", .Conteudo = "x"},
                           {.Nome = "dentro", .Tipo = TipoEntrada::Link, .Alvo = "sub/b.dll"},
                           {.Nome = "sub/b.dll", .Conteudo = "b"},
                           {.Nome = "depois.txt", .Conteudo = "2"}});

  const TResultadoExtracao R = TExtratorZip::Extrair(Zip, Destino);

  // The reader may already turn the DOS separators into '/'.
  const QString Recusados = R.Recusados.join('|').replace('\\', '/');
  const QStringList Esperados = {
      "../fora/subiu.txt",   "sub/../../fora/desviou.txt", "../fora/barra.txt", Absoluto, "ligacao", "raiz",
      "saida/atravessou.txt"};
  EXPECT_EQ(Recusados.toStdString(), Esperados.join('|').toStdString());
  EXPECT_TRUE(R.Falhas.isEmpty()) << R.Falhas.join('\n').toStdString();
  EXPECT_EQ(QDir(Fora).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  EXPECT_FALSE(QFileInfo::exists(Destino + "ligacao"));
  EXPECT_FALSE(QFileInfo::exists(Destino + "raiz"));
  EXPECT_EQ(Ler(Destino + "antes.txt"), "1");
  EXPECT_EQ(Ler(Destino + "depois.txt"), "2");
  EXPECT_EQ(QFileInfo(Destino + "dentro").symLinkTarget(),
            QFileInfo(Destino + "sub/b.dll").absoluteFilePath());
}

TEST_F(ExtratorZip, AnUnreadableArchiveRaises) {
  QFile F(Zip);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("PK\x03\x04 isto nao e um zip inteiro");
  F.close();
  EXPECT_THROW(TExtratorZip::Extrair(Zip, Destino), EInOutError);
  EXPECT_THROW(TExtratorZip::Extrair(Raiz.path() + "/nao-existe.zip", Destino), EInOutError);
}

} // namespace
