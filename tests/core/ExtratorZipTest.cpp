// Extraction of package archives into a terminal folder: folders kept, files replaced,
// and entries that would land outside the folder refused while the rest installs.
#include "Engine/ExtratorZip.h"
#include "Exceptions.h"
#include "support/ArquivosDeTeste.h"
#include "support/DiscoPequeno.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

using ZipFixture::Entrada;
using ZipFixture::TipoEntrada;

namespace {

using ArquivosDeTeste::Ler;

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
  const QString Absoluto = Fora + "absoluto.txt";
  QList<ZipFixture::Entrada> Entradas = {{.Nome = "antes.txt", .Conteudo = "1"},
                                         {.Nome = "../fora/subiu.txt", .Conteudo = "x"},
                                         {.Nome = "sub/../../fora/desviou.txt", .Conteudo = "x"},
                                         {.Nome = "..\\fora\\barra.txt", .Conteudo = "x"},
                                         {.Nome = Absoluto, .Conteudo = "x"},
                                         {.Nome = "C:fora.txt", .Conteudo = "x"},
                                         {.Nome = "a.txt:escondido", .Conteudo = "x"},
                                         {.Nome = "ligacao", .Tipo = TipoEntrada::Link, .Alvo = "../fora"},
                                         {.Nome = "raiz", .Tipo = TipoEntrada::Link, .Alvo = "/etc"}};
  QStringList Esperados = {"../fora/subiu.txt", "sub/../../fora/desviou.txt",
                           "../fora/barra.txt", Absoluto,
                           "C:fora.txt",        "a.txt:escondido",
                           "ligacao",           "raiz"};
#ifndef _WIN32
  // A link already in the terminal folder that points out of it, and a link entry that
  // points inside (links are a POSIX matter: Windows packages hold none).
  ASSERT_TRUE(QFile::link(Fora, Destino + "saida"));
  Entradas << ZipFixture::Entrada{.Nome = "saida/atravessou.txt", .Conteudo = "x"}
           << ZipFixture::Entrada{.Nome = "dentro", .Tipo = TipoEntrada::Link, .Alvo = "sub/b.dll"};
  Esperados << "saida/atravessou.txt";
#endif
  Entradas << ZipFixture::Entrada{.Nome = "sub/b.dll", .Conteudo = "b"}
           << ZipFixture::Entrada{.Nome = "depois.txt", .Conteudo = "2"};
  ZipFixture::Gravar(Zip, Entradas);

  const TResultadoExtracao R = TExtratorZip::Extrair(Zip, Destino);

  // The reader may already turn the DOS separators into '/'.
  const QString Recusados = R.Recusados.join('|').replace('\\', '/');
  EXPECT_EQ(Recusados.toStdString(), Esperados.join('|').toStdString());
  EXPECT_TRUE(R.Falhas.isEmpty()) << R.Falhas.join('\n').toStdString();
  EXPECT_EQ(QDir(Fora).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  EXPECT_FALSE(QFileInfo::exists(Destino + "ligacao"));
  EXPECT_FALSE(QFileInfo::exists(Destino + "raiz"));
  EXPECT_EQ(Ler(Destino + "antes.txt"), "1");
  EXPECT_EQ(Ler(Destino + "depois.txt"), "2");
#ifndef _WIN32
  EXPECT_EQ(QFileInfo(Destino + "dentro").symLinkTarget(),
            QFileInfo(Destino + "sub/b.dll").absoluteFilePath());
#endif
}

// Entry names never depend on the caller's locale: the same names come out with the
// process in the "C" locale (LANG and LC_ALL unset, as this test program starts) and in
// another one (UTF-8; on Windows the Western code page, which cannot hold the Russian
// and Japanese names). A name without the UTF-8 flag is the zip's legacy code page, CP437.
TEST_F(ExtratorZip, NamesDoNotDependOnTheLocale) {
  // Made before any locale is set: the writer would flag the bytes as UTF-8 otherwise.
  const QByteArray Legado =
      ZipFixture::Criar({{.Nome = "legado", .Conteudo = "cp437", .NomeBruto = "Relat\xa2rio \x87\x83o.txt"}});
#ifdef _WIN32
  const char *const Outro = ".1252";
#else
  const char *const Outro = "C.UTF-8";
#endif
  for (const char *Locale : {"C", Outro}) {
    SCOPED_TRACE(Locale);
    ASSERT_NE(std::setlocale(LC_ALL, Locale), nullptr);
    QDir(Destino).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Destino));
    ZipFixture::Gravar(Zip, {{.Nome = QStringLiteral("Relatório ação.txt"), .Conteudo = "pt"},
                             {.Nome = QStringLiteral("Русский/Документ.txt"), .Conteudo = "ru"},
                             {.Nome = QStringLiteral("日本語.txt"), .Conteudo = "ja"},
                             {.Nome = "simples.txt", .Conteudo = "ascii"}});
    TResultadoExtracao R = TExtratorZip::Extrair(Zip, Destino);
    EXPECT_TRUE(R.Recusados.isEmpty());
    EXPECT_TRUE(R.Falhas.isEmpty()) << R.Falhas.join('\n').toStdString();
    EXPECT_EQ(Ler(Destino + QStringLiteral("Relatório ação.txt")), "pt");
    EXPECT_EQ(Ler(Destino + QStringLiteral("Русский/Документ.txt")), "ru");
    EXPECT_EQ(Ler(Destino + QStringLiteral("日本語.txt")), "ja");
    EXPECT_EQ(Ler(Destino + "simples.txt"), "ascii");

    {
      QFile F(Zip);
      ASSERT_TRUE(F.open(QIODevice::WriteOnly));
      F.write(Legado);
    }
    R = TExtratorZip::Extrair(Zip, Destino);
    EXPECT_TRUE(R.Falhas.isEmpty()) << R.Falhas.join('\n').toStdString();
    EXPECT_EQ(Ler(Destino + QStringLiteral("Relatório çâo.txt")), "cp437");
  }
  std::setlocale(LC_ALL, "C");
}

// What cannot be extracted is said, with the reason.
TEST_F(ExtratorZip, AnEncryptedEntryIsAFailureThatSaysSo) {
  ZipFixture::Gravar(Zip, {{.Nome = "secreto.dll", .Conteudo = "segredo", .Criptografada = true},
                           {.Nome = "outro.dll", .Conteudo = "2", .Criptografada = true}});
  const TResultadoExtracao R = TExtratorZip::Extrair(Zip, Destino);
  EXPECT_EQ(R.Falhas, QStringList({"secreto.dll: o item está criptografado e não pode ser extraído",
                                   "outro.dll: o item está criptografado e não pode ser extraído"}));
  EXPECT_EQ(QDir(Destino).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Entries that are one file for the Windows programs: the first is written and kept,
// the others listed; an entry of a folder spelled otherwise goes into the folder made
// first (where Windows puts it); a device name is not written.
TEST_F(ExtratorZip, AnEntryWindowsTakesForAnEarlierOneIsNotWritten) {
  ZipFixture::Gravar(Zip, {{.Nome = "Caixa.exe", .Conteudo = "1"},
                           {.Nome = "CAIXA.EXE", .Conteudo = "2"},
                           {.Nome = "Caixa.exe", .Conteudo = "3"},
                           {.Nome = "Dados/a.txt", .Conteudo = "a"},
                           {.Nome = "DADOS/b.txt", .Conteudo = "b"},
                           {.Nome = "NUL.txt", .Conteudo = "n"}});

  const TResultadoExtracao R = TExtratorZip::Extrair(Zip, Destino);

  QStringList Recusados;
  for (const auto &[Item, Admissao] : R.Nomes)
    Recusados << Item;
  EXPECT_EQ(Recusados, QStringList({"CAIXA.EXE", "Caixa.exe", "NUL.txt"}));
  EXPECT_EQ(R.Nomes[0].second.Primeiro, (TNomesPacote::TOcupante{"Caixa.exe", "Programas.zip.tmp", false}));
  EXPECT_EQ(R.Nomes[2].second.Tipo, TNomesPacote::TAdmissao::TTipo::InvalidoNoWindows);
  EXPECT_EQ(R.Arquivos, 3);
  EXPECT_EQ(Ler(Destino + "Caixa.exe"), "1");
  const auto Tudo = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
  EXPECT_EQ(QDir(Destino).entryList(Tudo, QDir::Name), QStringList({"Caixa.exe", "Dados"}));
  EXPECT_EQ(QDir(Destino + "Dados").entryList(Tudo, QDir::Name), QStringList({"a.txt", "b.txt"}));
}

// An archive whose declared contents do not fit on the disk is not extracted at all.
TEST_F(ExtratorZip, AnArchiveLargerThanTheFreeSpaceIsRefusedBeforeWriting) {
  DiscoPequeno Disco(4 << 20);
  if (!Disco.Montado())
    GTEST_SKIP() << Disco.Motivo().toStdString();
  ZipFixture::Gravar(Zip, {{.Nome = "pequeno.txt", .Conteudo = "p"},
                           {.Nome = "zeros.bin", .Conteudo = QByteArray(48 << 20, '\0')}});
  ASSERT_LT(QFileInfo(Zip).size(), 1 << 20);
  try {
    TExtratorZip::Extrair(Zip, Disco.Caminho());
    FAIL() << "extracted onto a disk too small";
  } catch (const EInOutError &E) {
    EXPECT_TRUE(E.Message().contains("só há")) << E.Message().toStdString();
  }
  EXPECT_EQ(QDir(Disco.Caminho()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
}

// An entry that expands past the size the archive declares is stopped there.
TEST_F(ExtratorZip, AnEntryGrowingPastItsDeclaredSizeIsStopped) {
  QByteArray Bytes = ZipFixture::Criar(
      {{.Nome = "bomba.bin", .Conteudo = QByteArray(4 << 20, 'z')}, {.Nome = "depois.txt", .Conteudo = "2"}});
  // Declares 1000 bytes for the first entry wherever its size is written.
  const auto Declarar = [&Bytes](const QByteArray &Assinatura, int Deslocamento, quint32 Original) {
    for (qsizetype I = Bytes.indexOf(Assinatura); I >= 0; I = Bytes.indexOf(Assinatura, I + 1)) {
      quint32 Valor = 0;
      memcpy(&Valor, Bytes.constData() + I + Deslocamento, 4);
      if (Valor == Original) {
        const quint32 Novo = 1000;
        memcpy(Bytes.data() + I + Deslocamento, &Novo, 4);
      }
    }
  };
  Declarar(QByteArray("PK\x03\x04", 4), 22, 4u << 20);
  Declarar(QByteArray("PK\x07\x08", 4), 12, 4u << 20);
  Declarar(QByteArray("PK\x01\x02", 4), 24, 4u << 20);
  {
    QFile F(Zip);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
  }
  TResultadoExtracao R;
  try {
    R = TExtratorZip::Extrair(Zip, Destino);
  } catch (const EInOutError &E) {
    R.Falhas << E.Message();
  }
  ASSERT_FALSE(R.Falhas.isEmpty());
  EXPECT_TRUE(R.Falhas[0].startsWith("bomba.bin: ")) << R.Falhas.join('\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(Destino + "bomba.bin"));
  for (const QString &Restante : QDir(Destino).entryList(QDir::Hidden | QDir::Files))
    EXPECT_EQ(Restante, "depois.txt"); // no partial or temporary file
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
