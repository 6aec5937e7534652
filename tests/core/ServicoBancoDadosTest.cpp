// The service step of the reconnection attempt: the names tried, in order, until the
// platform confirms one.
#include "Lib/UDao.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {
using Platform::TServiceState;

// One scenario: the host passed in, the fake platform's answer for each named service, and the
// names expected to be asked, in order.
struct TCaso {
  const char *Nome;
  QString Host;
  std::map<std::string, TServiceState> Respostas; // the rest: not confirmed
  std::vector<std::string> Perguntados;
};

TEST(ServicoBancoDados, NamesAreTriedInOrderUntilOneRuns) {
  const std::vector<TCaso> Casos = {
      {"mariadb runs", "10.0.0.5", {{"MariaDB", TServiceState::Running}}, {"MariaDB"}},
      {"mysql runs", "10.0.0.5", {{"MySql", TServiceState::Running}}, {"MariaDB", "MySql"}},
      {"none confirmed", "10.0.0.5", {}, {"MariaDB", "MySql", "MySql4"}},
      {"no service control", "10.0.0.5", {{"MariaDB", TServiceState::NotAvailable}}, {"MariaDB"}},
      {"blank host", "  ", {{"MariaDB", TServiceState::Running}}, {}},
  };
  for (const TCaso &Caso : Casos) {
    SCOPED_TRACE(Caso.Nome);
    FakePlatformGuard Fake;
    // Any name missing from Respostas answers NotConfirmed, which sends the search on to the next
    // name.
    Fake->ServiceAnswer = TServiceState::NotConfirmed;
    Fake->ServiceAnswers = Caso.Respostas;
    // Names are tried in the order MariaDB, MySql, MySql4. The search ends at Running and also at
    // NotAvailable, and a blank host asks nothing.
    TDao::GarantirServicoBancoDados(Caso.Host);
    std::vector<std::string> Perguntados;
    for (const FakePlatform::ServiceCall &Chamada : Fake->ServiceCalls) {
      // Each call goes to the given host and waits 5000 ms for the service to start.
      EXPECT_EQ(Chamada.Host, "10.0.0.5");
      EXPECT_EQ(Chamada.StartWaitMs, 5000);
      Perguntados.push_back(Chamada.Name);
    }
    EXPECT_EQ(Perguntados, Caso.Perguntados);
  }
}

} // namespace
