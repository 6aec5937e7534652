/*
 * Tests DecidirInicio, which reads the arguments and the fake platform to choose between
 * relaunching itself and opening the wizard. A first process calls RunAsAdmin once on its own
 * executable, passing its arguments plus a DesktopUsuario tag with the desktop folder, and returns
 * Relancado even when refused. A process with that tag, or one under a debugger, opens the wizard.
 * Each FakePlatformGuard installs a fresh fake for its scope.
 */
#include "Programa/Inicializacao.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

TEST(Inicializacao, FirstProcessRelaunchesWithTheDesktopFolder) {
  const struct {
    std::string Argumentos;
    std::string Parametros; // after the tags of the first process comes the desktop tag
  } Casos[] = {
      {"", ""},
      {"<Log>", "<Log>"},
      {"<NoNetworkIPRange> <DatabaseUsuario>kap</DatabaseUsuario>",
       "<NoNetworkIPRange> <DatabaseUsuario>kap</DatabaseUsuario>"},
      // The database password travels only when the user gave it, exactly as given.
      {"<DatabaseSenha>0A1B2C</DatabaseSenha>", "<DatabaseSenha>0A1B2C</DatabaseSenha>"},
  };
  for (const auto &Caso : Casos) {
    // A new guard per row, so RunAsAdminCalls starts empty each time.
    FakePlatformGuard Fake;
    Fake->Desktop = "/home/ana/Área de Trabalho/";
    Fake->SetArguments(Caso.Argumentos);
    EXPECT_EQ(DecidirInicio(), TInicio::Relancado);
    ASSERT_EQ(Fake->RunAsAdminCalls.size(), 1u);
    EXPECT_EQ(Fake->RunAsAdminCalls[0].FileName, Fake->ExePath);
    EXPECT_EQ(Fake->RunAsAdminCalls[0].Parameters,
              Caso.Parametros + "<DesktopUsuario>/home/ana/Área de Trabalho/</DesktopUsuario>");
    const std::string &Dados = Fake->RunAsAdminCalls[0].Parameters;
    // The password is in the relaunch line exactly when it was in the arguments.
    EXPECT_EQ(Dados.find("DatabaseSenha") == std::string::npos,
              Caso.Argumentos.find("DatabaseSenha") == std::string::npos);
  }
}

TEST(Inicializacao, RefusedElevationStillEndsTheFirstProcess) {
  FakePlatformGuard Fake;
  // The relaunch is refused, yet the first process still reports Relancado and the wizard is not
  // opened.
  Fake->RunAsAdminResult = false;
  EXPECT_EQ(DecidirInicio(), TInicio::Relancado);
  EXPECT_EQ(Fake->RunAsAdminCalls.size(), 1u);
}

TEST(Inicializacao, WizardOpensWithTheTagOrUnderADebugger) {
  FakePlatformGuard Fake;
  Fake->SetArguments("<Log><DesktopUsuario>/home/ana/Desktop/</DesktopUsuario>");
  EXPECT_EQ(DecidirInicio(), TInicio::AbrirAssistente);
  Fake->SetArguments("");
  Fake->DebuggerPresent = true;
  EXPECT_EQ(DecidirInicio(), TInicio::AbrirAssistente);
  EXPECT_TRUE(Fake->RunAsAdminCalls.empty());
}

TEST(Inicializacao, TheRelaunchedLineOpensTheWizard) {
  FakePlatformGuard Fake;
  Fake->SetArguments("<Log>");
  ASSERT_EQ(DecidirInicio(), TInicio::Relancado);
  // The second process receives the parameters as one argument.
  Fake->SetArguments(Fake->RunAsAdminCalls.at(0).Parameters);
  EXPECT_EQ(DecidirInicio(), TInicio::AbrirAssistente);
  // The second run relaunches nothing further.
  EXPECT_EQ(Fake->RunAsAdminCalls.size(), 1u);
}

} // namespace
