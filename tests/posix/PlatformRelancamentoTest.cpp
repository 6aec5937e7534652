// The elevated restart on Linux: pkexec runs the wizard itself when the installed polkit
// action names its path (the password prompt then names the program), env with the
// display otherwise; as root, or without pkexec, the program is started as it is.
#include "posix/Relancamento.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::string Assistente = "/usr/bin/DidizuruviVidaveve";
const std::string Politica =
    "<action id=\"br.com.tolvkap.instalador\">\n"
    "  <annotate key=\"org.freedesktop.policykit.exec.path\">/usr/bin/DidizuruviVidaveve"
    "</annotate>\n</action>\n";

struct TCaso {
  const char *Nome;
  const char *WinePrefix; // nullptr: unset
  std::string FileName;
  std::string Parameters;
  std::string Pkexec;
  bool Root;
  std::string Politica;
  std::vector<std::string> Esperado;
};

class ComandoRelancamentoTest : public ::testing::TestWithParam<TCaso> {};

TEST_P(ComandoRelancamentoTest, Comando) {
  const TCaso &Caso = GetParam();
  if (std::string(Caso.Nome) == "SemDisplay")
    ::unsetenv("DISPLAY");
  else
    ::setenv("DISPLAY", ":7", 1);
  ::unsetenv("XAUTHORITY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("XDG_RUNTIME_DIR");
  if (Caso.WinePrefix)
    ::setenv("WINEPREFIX", Caso.WinePrefix, 1);
  else
    ::unsetenv("WINEPREFIX");
  EXPECT_EQ(
      Platform::ComandoRelancamento(Caso.FileName, Caso.Parameters, Caso.Pkexec, Caso.Root, Caso.Politica),
      Caso.Esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ComandoRelancamentoTest,
    ::testing::Values(
        TCaso{"AcaoInstalada",
              nullptr,
              Assistente,
              "<Log>",
              "/usr/bin/pkexec",
              false,
              Politica,
              {"/usr/bin/pkexec", Assistente, "<Log>"}},
        TCaso{"AcaoInstaladaSemParametros",
              nullptr,
              Assistente,
              "",
              "/usr/bin/pkexec",
              false,
              Politica,
              {"/usr/bin/pkexec", Assistente}},
        TCaso{"SemAcao",
              nullptr,
              Assistente,
              "<Log>",
              "/usr/bin/pkexec",
              false,
              "",
              {"/usr/bin/pkexec", "env", "DISPLAY=:7", Assistente, "<Log>"}},
        // A copy of the wizard elsewhere (unpacked by hand) is not the program the action names.
        TCaso{"OutroCaminho",
              nullptr,
              "/home/u/DidizuruviVidaveve",
              "",
              "/usr/bin/pkexec",
              false,
              Politica,
              {"/usr/bin/pkexec", "env", "DISPLAY=:7", "/home/u/DidizuruviVidaveve"}},
        TCaso{"CaminhoQueComecaIgual",
              nullptr,
              "/usr/bin/Didi",
              "",
              "/usr/bin/pkexec",
              false,
              Politica,
              {"/usr/bin/pkexec", "env", "DISPLAY=:7", "/usr/bin/Didi"}},
        // The action keeps only DISPLAY and XAUTHORITY: the user's prefix needs env.
        TCaso{"ComWinePrefix",
              "/home/u/.wine-kap",
              Assistente,
              "",
              "/usr/bin/pkexec",
              false,
              Politica,
              {"/usr/bin/pkexec", "env", "DISPLAY=:7", "WINEPREFIX=/home/u/.wine-kap", Assistente}},
        TCaso{"SemDisplay",
              nullptr,
              Assistente,
              "",
              "/usr/bin/pkexec",
              false,
              Politica,
              {"/usr/bin/pkexec", "env", Assistente}},
        TCaso{
            "JaRoot", nullptr, Assistente, "<Log>", "/usr/bin/pkexec", true, Politica, {Assistente, "<Log>"}},
        TCaso{"SemPkexec", nullptr, Assistente, "<Log>", "", false, Politica, {Assistente, "<Log>"}}),
    [](const ::testing::TestParamInfo<TCaso> &Info) { return std::string(Info.param.Nome); });

// The action the package installs names the path the package installs the wizard to.
TEST(PoliticaPacote, NomeiaOAssistenteInstalado) {
  ::setenv("DISPLAY", ":7", 1);
  ::unsetenv("WINEPREFIX");
  const QString Modelo = QString::fromLocal8Bit(std::getenv("KAP_SOURCE_DIR")) +
                         QStringLiteral("/packaging/br.com.tolvkap.instalador.policy.in");
  QFile Arquivo(Modelo);
  ASSERT_TRUE(Arquivo.open(QIODevice::ReadOnly)) << Modelo.toStdString();
  const std::string Texto =
      QString::fromUtf8(Arquivo.readAll())
          .replace(QStringLiteral("@KAP_CAMINHO_ASSISTENTE@"), QString::fromStdString(Assistente))
          .toStdString();
  EXPECT_NE(Texto.find(std::string("<action id=\"") + Platform::AcaoPolkit + "\">"), std::string::npos);
  EXPECT_EQ(Platform::ComandoRelancamento(Assistente, "", "/usr/bin/pkexec", false, Texto),
            (std::vector<std::string>{"/usr/bin/pkexec", Assistente}));
}

} // namespace
