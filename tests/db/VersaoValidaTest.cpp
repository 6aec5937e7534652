// The structure check of a chosen store database.
#include "Helper/VersaoValida.h"
#include "Exceptions.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

namespace {

// One database name, built and dropped by each test in turn.
const QString Banco = QStringLiteral("db_versao_valida");

// Connects as root with that server's root password to the test database; the connection-failure
// test copies it and changes only the password.
TServidor Servidor() {
  TServidor S;
  S.IP = TestServers::Address(TestServers::Geral);
  S.Database = Banco;
  S.Usuario = QStringLiteral("root");
  S.Senha = TestServers::RootPassword(TestServers::Geral);
  return S;
}

// One database shape and its expected answer: the terminal row, the identification and its deleted
// flag, and what IsVersaoValida must return.
struct CasoVersao {
  const char *Nome;
  bool ComTerminal;
  bool ComIdentificacao;
  const char *Apagado;
  bool Valida;
};
// Lets gtest print a failing case by its name alone.
void PrintTo(const CasoVersao &C, std::ostream *Os) { *Os << C.Nome; }

class VersaoValidaTest : public testing::TestWithParam<CasoVersao> {};

TEST_P(VersaoValidaTest, TerminalRowOrLiveIdentification) {
  const CasoVersao &C = GetParam();
  Fixtures::BancoLoja L;
  if (C.ComTerminal)
    L.Terminais = {Fixtures::LinhaTerminal(QStringLiteral("AA-BB-CC-DD-EE-FF"))};
  L.IdentificacaoServidor = C.ComIdentificacao;
  L.Apagado = QString::fromLatin1(C.Apagado);
  // Each case builds its own database, so no case sees another's rows.
  Fixtures::CriarBancoLoja(TestServers::Geral, Banco, L);
  EXPECT_EQ(IsVersaoValida(Servidor()), C.Valida);
  TestServers::DropDatabase(TestServers::Geral, Banco);
}

// A terminal row makes the database valid whatever the flag says; without one, only an
// identification with "N" does.
INSTANTIATE_TEST_SUITE_P(Casos, VersaoValidaTest,
                         testing::Values(CasoVersao{"TerminalRegistrado", true, false, "S", true},
                                         CasoVersao{"IdentificacaoAtiva", false, true, "N", true},
                                         CasoVersao{"IdentificacaoApagada", false, true, "S", false},
                                         CasoVersao{"SemIdentificacao", false, false, "N", false},
                                         CasoVersao{"AmbosPresentes", true, true, "N", true}),
                         [](const testing::TestParamInfo<CasoVersao> &I) {
                           // Gives each instance its case name, so names must stay unique and
                           // alphanumeric.
                           return std::string(I.param.Nome);
                         });

// Without the terminal table, the error propagates instead of turning into false.
TEST(VersaoValidaErroTest, MissingTableReachesTheCaller) {
  Fixtures::BancoLoja L;
  L.TabelaTerminais = false;
  Fixtures::CriarBancoLoja(TestServers::Geral, Banco, L);
  try {
    IsVersaoValida(Servidor());
    FAIL() << "no error";
  } catch (const std::exception &E) {
    EXPECT_TRUE(TDatabase::IsTableNotExists(E));
  }
  TestServers::DropDatabase(TestServers::Geral, Banco);
}

TEST(VersaoValidaErroTest, ConnectionFailureReachesTheCaller) {
  TServidor S = Servidor();
  S.Senha = QStringLiteral("errada");
  try {
    IsVersaoValida(S);
    FAIL() << "no error";
  } catch (const EDAError &E) {
    // The error keeps the server's own code, 1045 here.
    EXPECT_EQ(E.ErrorCode(), 1045);
  }
}

} // namespace
