// The demo's package (scripts/demo pacote) installed by kapinst with real Wine, in a
// fresh prefix of the test's own: its libraries are real registrable ones, so the
// installation ends without a failure, and their DllRegisterServer really ran.
#include "posix/Spawn.h"
#include "support/ArquivosDeTeste.h"
#include "support/BibliotecasPE.h"
#include "support/Demonstracao.h"
#include "support/Programas.h"
#include "support/TestServers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ArquivosDeTeste::Ler;

// Skips when Wine is missing. Gives each test a temporary folder holding the prefix, the desktop
// and a home. TearDown ends the prefix's wineserver.
class DemoPacote : public ::testing::Test {
protected:
  void SetUp() override {
    if (Platform::FindProgram("wine").empty() || Platform::FindProgram("wineserver").empty())
      GTEST_SKIP() << "needs Wine (scripts/setup installs it)";
    ASSERT_TRUE(Pasta.isValid());
    Prefixo = Pasta.path() + "/wine";
    Desktop = Pasta.path() + "/Desktop/";
    ASSERT_TRUE(QDir().mkpath(Desktop));
    ASSERT_TRUE(QDir().mkpath(Pasta.path() + "/home"));
    Demonstracao::Carregar(TestServers::Geral);
  }

  // The prefix's wineserver: "-w" waits for it to end by itself (the registry files are
  // written then), "-k" ends it.
  void Wineserver(const QString &Opcao) {
    QProcess P;
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert("WINEPREFIX", Prefixo);
    P.setProcessEnvironment(Ambiente);
    P.start("wineserver", {Opcao});
    // A wineserver that has not ended after 120 s is killed, so the test cannot hang here.
    if (!P.waitForFinished(120000))
      P.kill();
  }

  void TearDown() override {
    // Prefixo stays empty when SetUp skipped before setting it, and then there is no wineserver to
    // end.
    if (!Prefixo.isEmpty())
      Wineserver("-k");
  }

  QTemporaryDir Pasta;
  QString Prefixo, Desktop;
};

TEST_F(DemoPacote, InstallsWithoutAFailure) {
  QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
  Ambiente.insert("HOME", Pasta.path() + "/home");
  Ambiente.insert("WINEPREFIX", Prefixo);
  Ambiente.insert("KAP_SENHA", Demonstracao::Senha);
  // Without these, the run would see a sudo or pkexec caller or a display from the environment the
  // test was started in.
  for (const char *Nome : {"SUDO_UID", "SUDO_USER", "PKEXEC_UID", "DISPLAY", "WAYLAND_DISPLAY"})
    Ambiente.remove(Nome);
  Programas::TOpcoes Opcoes;
  Opcoes.Ambiente = Ambiente;
  Opcoes.LimiteMs = 600000;
  const Programas::TSaida S =
      Programas::Executar(Programas::Caminho("kapinst"),
                          {"instalar", "--servidor", TestServers::Address(TestServers::Geral), "--banco",
                           Demonstracao::Banco, "--local", Pasta.path(), "--usuario",
                           QString::number(Demonstracao::Usuario), "--area-de-trabalho", Desktop},
                          Opcoes);

  EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
  EXPECT_EQ(S.Erro, QString());
  // The summary must end the output, with zero failures, followed by its newline.
  EXPECT_TRUE(QRegularExpression(QStringLiteral(", 0 falhas\n$")).match(S.Saida).hasMatch())
      << S.Saida.toStdString();
  EXPECT_EQ(Ler(Prefixo + "/drive_c/windows/system32/midas.dll"), BibliotecasPE::Registravel64());
  EXPECT_TRUE(QFileInfo::exists(Desktop + "Caixa.desktop"));

  // user.reg holds the registrations only after the wineserver has ended.
  Wineserver("-w");
  const QByteArray Registro = Ler(Prefixo + "/user.reg");
  EXPECT_TRUE(Registro.contains("[Software\\\\KapTestes\\\\Registrados]"))
      << Registro.right(2000).toStdString();
  // Backslashes are doubled inside the .reg file, which is why the C++ literal has four for each
  // one.
  EXPECT_TRUE(Registro.contains("\"midas.dll\"=\"C:\\\\windows\\\\system32\\\\midas.dll\""));
  // Only the start is checked: grFingerX.dll's value must begin with Z:, a path outside the
  // prefix's drive_c.
  EXPECT_TRUE(Registro.contains("\"grFingerX.dll\"=\"Z:"));
}

} // namespace
