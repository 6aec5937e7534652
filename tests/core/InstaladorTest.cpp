/*
 * Tests the installer helpers: padding text, listing and deleting a folder's files, the MD5 of a
 * file, the system folders, the desktop path, and elevation and debugger checks. Every platform
 * call goes through the fake that FakePlatformGuard installs, and the file tests work under its
 * Root(). Linhas turns a listing into a set, so the tests do not depend on file order.
 */
#include "Helper/Instalador.h"
#include "Exceptions.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

void Criar(const QString &Caminho, const QByteArray &Conteudo = QByteArray()) {
  QFile F(Caminho);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << Caminho.toStdString();
  F.write(Conteudo);
}

// A listing has one full path per line, each ending in CRLF, or is empty when there are no files.
QSet<QString> Linhas(const QString &Lista) {
  EXPECT_TRUE(Lista.isEmpty() || Lista.endsWith(QStringLiteral("\r\n")));
  const QStringList Partes = Lista.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  return QSet<QString>(Partes.begin(), Partes.end());
}

TEST(Instalador, PreencheTxtPadsWithoutCutting) {
  // The fill is appended whole, repeated until the length is reached, and the text is never cut:
  // "ab" with "-=" to 5 gives "ab-=-=-=", eight characters.
  EXPECT_EQ(PreencheTxt("12345", " ", 15), QStringLiteral("12345          "));
  EXPECT_EQ(PreencheTxt("12345", " ", 3), QStringLiteral("12345"));
  EXPECT_EQ(PreencheTxt("12345", " ", 5), QStringLiteral("12345"));
  EXPECT_EQ(PreencheTxt("ab", "-=", 5), QStringLiteral("ab-=-=-="));
  EXPECT_EQ(PreencheTxt("", "0", -1), QString());
}

class PastaDeArquivos : public ::testing::Test {
protected:
  FakePlatformGuard Fake;
  // Built from Fake.Root(), so the files live inside the fake's folder.
  QString Pasta = Fake.Root() + QStringLiteral("pasta");

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Pasta + QStringLiteral("/sub")));
    // The hidden files start with a dot, and one file sits in a subfolder, to show which files the
    // listing skips.
    for (const char *Nome :
         {"a.ZIP", "b.zip", "c.txt", "sem-extensao", ".oculto", ".oculto.zip", "sub/d.zip"})
      Criar(Pasta + QLatin1Char('/') + QString::fromLatin1(Nome));
  }
  QString Em(const char *Nome) const { return Pasta + QLatin1Char('/') + QString::fromLatin1(Nome); }
};

TEST_F(PastaDeArquivos, GetFileDirListsVisibleFilesWithFullPaths) {
  const QSet<QString> Todos = {Em("a.ZIP"), Em("b.zip"), Em("c.txt"), Em("sem-extensao")};
  // An empty mask or "*.*" lists every visible file, and a trailing separator is accepted. "*.zip"
  // also matches "a.ZIP", while hidden files and the subfolder are left out. An empty or missing
  // folder gives an empty string.
  EXPECT_EQ(Linhas(GetFileDir(Pasta, QString())), Todos);
  EXPECT_EQ(Linhas(GetFileDir(Pasta + QLatin1Char('/'), QStringLiteral("*.*"))), Todos);
  EXPECT_EQ(Linhas(GetFileDir(Pasta, QStringLiteral("*.zip"))), QSet<QString>({Em("a.ZIP"), Em("b.zip")}));
  EXPECT_EQ(GetFileDir(QString(), QString()), QString());
  EXPECT_EQ(GetFileDir(Pasta + QStringLiteral("/nao-existe"), QString()), QString());
}

TEST_F(PastaDeArquivos, LimparDiretorioDeletesOnlyListedFiles) {
  // Deletes exactly what GetFileDir would list, so hidden files and the subfolder remain; an empty
  // path does nothing.
  LimparDiretorio(Pasta);
  LimparDiretorio(QString());
  QStringList Restantes = QDir(Pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  Restantes.sort();
  EXPECT_EQ(Restantes, QStringList({".oculto", ".oculto.zip", "sub"}));
  EXPECT_TRUE(QFile::exists(Em("sub/d.zip")));
}

TEST(Instalador, GetMD5GivesUpperCaseHex) {
  FakePlatformGuard Fake;
  const QString Vazio = Fake.Root() + QStringLiteral("vazio.bin");
  const QString Texto = Fake.Root() + QStringLiteral("abc.bin");
  const QString Grande = Fake.Root() + QStringLiteral("grande.bin");
  Criar(Vazio);
  Criar(Texto, "abc");
  // Three MiB of data, so the file is read in more than one piece.
  Criar(Grande, QByteArray(3 * 1024 * 1024, 'a'));
  EXPECT_EQ(GetMD5(Vazio), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
  EXPECT_EQ(GetMD5(Texto), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_EQ(GetMD5(Grande), QStringLiteral("6A11A8872B36343799A15617BEA78CEF")); // read in pieces
  EXPECT_THROW(GetMD5(Fake.Root() + QStringLiteral("nao-existe")), EInOutError);
  // A missing path or a folder raises EInOutError instead of returning a digest.
  EXPECT_THROW(GetMD5(Fake.Root()), EInOutError); // a folder cannot be read as a file
}

TEST(Instalador, PlatformFoldersEndWithTheSeparator) {
  FakePlatformGuard Fake;
  // A separator is added to SystemDir, which lacks one, and not doubled on WindowsDir, which has
  // one.
  Fake->SystemDir = "/wine/drive_c/windows/system32";
  Fake->WindowsDir = "/wine/drive_c/windows/";
  EXPECT_EQ(SystemDirectory(), QStringLiteral("/wine/drive_c/windows/system32/"));
  EXPECT_EQ(WindowsDirectory(), QStringLiteral("/wine/drive_c/windows/"));
  EXPECT_EQ(iif(true, "sim", "nao"), QStringLiteral("sim"));
  EXPECT_EQ(iif(false, "sim", "nao"), QStringLiteral("nao"));
}

TEST(Instalador, DesktopPathPrefersTheTag) {
  FakePlatformGuard Fake;
  Fake->Desktop = "/home/ana/Mesa";
  EXPECT_EQ(GetDesktopPath(), QStringLiteral("/home/ana/Mesa/"));
  // The tag's value is returned as written, while the platform's desktop folder gets a separator
  // appended.
  Fake->SetArguments("<DesktopUsuario>/outra/pasta</DesktopUsuario>");
  EXPECT_EQ(GetDesktopPath(), QStringLiteral("/outra/pasta")); // unchanged, no separator added
}

TEST(Instalador, ElevationAndDebuggerGoThroughThePlatform) {
  FakePlatformGuard Fake;
  Fake->RunAsAdminResult = false;
  // RunAsAdmin hands its arguments to the platform and returns its answer.
  EXPECT_FALSE(RunAsAdmin(QStringLiteral("/opt/prog"), QStringLiteral("<Log>")));
  ASSERT_EQ(Fake->RunAsAdminCalls.size(), 1u);
  EXPECT_EQ(Fake->RunAsAdminCalls[0].FileName, "/opt/prog");
  EXPECT_EQ(Fake->RunAsAdminCalls[0].Parameters, "<Log>");
  EXPECT_FALSE(IsDebuggerPresent());
  Fake->DebuggerPresent = true;
  EXPECT_TRUE(IsDebuggerPresent());
}

} // namespace
