// scripts/demo refuses a demo address that is not a loopback address before it sets
// anything up or sends anything anywhere. The addresses below stay on this computer
// even if a check were missing. Run headless, it keeps everything it makes, the
// installation folder included, in a folder of its own that it removes at the end.
#include "support/SocketsTeste.h"
#include "support/TestServers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The script of the checkout under test (ctest names it in KAP_SOURCE_DIR).
QString Script() { return qEnvironmentVariable("KAP_SOURCE_DIR") + QStringLiteral("/scripts/demo"); }

class DemoEndereco : public ::testing::TestWithParam<const char *> {};
} // namespace

TEST_P(DemoEndereco, RecusadoAntesDeTudo) {
  if (qEnvironmentVariableIsEmpty("KAP_SOURCE_DIR"))
    GTEST_SKIP() << "KAP_SOURCE_DIR not set";
  QProcess P;
  QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
  Ambiente.insert(QStringLiteral("KAP_DEMO_ADDR"), QString::fromUtf8(GetParam()));
  P.setProcessEnvironment(Ambiente);
  P.start(Script(), {});
  const bool Terminou = P.waitForFinished(30000);
  if (!Terminou)
    P.kill();
  ASSERT_TRUE(Terminou) << "the demo went on with " << GetParam();
  const QString Erro = QString::fromUtf8(P.readAllStandardError());
  EXPECT_EQ(P.exitCode(), 1) << Erro.toStdString();
  EXPECT_TRUE(Erro.contains(QStringLiteral("is not a loopback address"))) << Erro.toStdString();
  EXPECT_TRUE(P.readAllStandardOutput().isEmpty()); // nothing was set up
}

INSTANTIATE_TEST_SUITE_P(Enderecos, DemoEndereco,
                         ::testing::Values("localhost", "0.0.0.0", "127.0.0.300", "127.1", "127.0.0.01",
                                           "127.0.0.1;true", " 127.0.0.1"));

namespace {
// The names in Pasta, hidden ones included.
QStringList Conteudo(const QString &Pasta) {
  return QDir(Pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The build type the build folder was configured with: the demo configures it again and
// must leave it as it is.
QString TipoDoBuild() {
  QFile Cache(qEnvironmentVariable("KAP_BINARY_DIR") + QStringLiteral("/CMakeCache.txt"));
  if (!Cache.open(QIODevice::ReadOnly))
    return QString();
  static const QRegularExpression Linha(QStringLiteral("^CMAKE_BUILD_TYPE:STRING=(.*)$"),
                                        QRegularExpression::MultilineOption);
  return Linha.match(QString::fromUtf8(Cache.readAll())).captured(1).trimmed();
}

bool AlguemEscuta(const QString &Endereco) {
  const TSocketTeste S = SocketsTeste::NovoSocket();
  const bool Conectou = SocketsTeste::Conectar(S, SocketsTeste::Endereco(Endereco, 3306));
  SocketsTeste::Fechar(S);
  return Conectou;
}
} // namespace

// The wizard is closed by KAP_DEMO_TIMEOUT: what the demo set up for it, the server,
// its data, the Wine prefix, the desktop and the folder it installs into, must be in
// the demo's folder under TMPDIR, and gone afterwards, with nothing in HOME.
TEST(Demo, KeepsEverythingInItsFolderAndRemovesIt) {
  if (qEnvironmentVariableIsEmpty("KAP_SOURCE_DIR") || qEnvironmentVariableIsEmpty("KAP_BINARY_DIR"))
    GTEST_SKIP() << "KAP_SOURCE_DIR or KAP_BINARY_DIR not set";
  QTemporaryDir Raiz;
  ASSERT_TRUE(Raiz.isValid());
  const QString Tmp = Raiz.path() + QStringLiteral("/tmp"), Home = Raiz.path() + QStringLiteral("/home"),
                Execucao = Raiz.path() + QStringLiteral("/run");
  ASSERT_TRUE(QDir().mkpath(Tmp) && QDir().mkpath(Home) && QDir().mkpath(Execucao));
  const QString PastasDoDemo = QFileInfo(Tmp).canonicalFilePath(); // as the demo names them
  ASSERT_TRUE(QFile::setPermissions(Execucao, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  const QString Endereco = TestServers::Net() + QStringLiteral(".240");
  ASSERT_FALSE(AlguemEscuta(Endereco)) << Endereco.toStdString();

  QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
  for (const char *Nome : {"DISPLAY", "WAYLAND_DISPLAY", "KAP_DEMO_DISCO", "WINEPREFIX"})
    Ambiente.remove(QString::fromLatin1(Nome));
  Ambiente.insert(QStringLiteral("TMPDIR"), Tmp);
  Ambiente.insert(QStringLiteral("HOME"), Home);
  Ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), Execucao);
  Ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  Ambiente.insert(QStringLiteral("KAP_DEMO_TIMEOUT"), QStringLiteral("2"));
  Ambiente.insert(QStringLiteral("KAP_DEMO_ADDR"), Endereco);
  Ambiente.insert(QStringLiteral("KAP_BUILD_DIR"), qEnvironmentVariable("KAP_BINARY_DIR"));
  Ambiente.insert(QStringLiteral("KAP_CMAKE_ARGS"), qEnvironmentVariable("KAP_CMAKE_ARGS") +
                                                        QStringLiteral(" -DCMAKE_BUILD_TYPE=") +
                                                        TipoDoBuild());
  QProcess P;
  P.setProcessEnvironment(Ambiente);
  P.start(Script(), {});
  // Bounded: the build folder is already built; a demo that hangs is stopped the way
  // its user would, so that it stops its server.
  if (!P.waitForFinished(240000)) {
    P.terminate();
    if (!P.waitForFinished(60000))
      P.kill();
    FAIL() << "the demo did not end: " << P.readAll().toStdString();
  }
  const QString Saida = QString::fromUtf8(P.readAllStandardOutput());
  const QString Erro = QString::fromUtf8(P.readAllStandardError());
  EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(P.exitCode(), 0) << Erro.toStdString();

  const QRegularExpression Instalacao(
      QStringLiteral("Installation folder: %1/kap-demo\\.\\w+/disco/SistemaKAP/\n")
          .arg(QRegularExpression::escape(PastasDoDemo)));
  EXPECT_TRUE(Instalacao.match(Saida).hasMatch()) << Saida.toStdString();
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("password of the day, [0-9A-Fa-f]{22}\\n")).match(Saida).hasMatch())
      << Saida.toStdString();
  EXPECT_EQ(Conteudo(Tmp), QStringList()) << "left in TMPDIR";
  EXPECT_EQ(Conteudo(Home), QStringList()) << "made in HOME";
  EXPECT_FALSE(AlguemEscuta(Endereco)) << "the demo server still runs";
}
