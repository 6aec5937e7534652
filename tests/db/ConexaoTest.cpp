// Connection failures by number, against the test servers and loopback sockets of our
// own test network.
#include "Exceptions.h"
#include "Service/Database.h"
#include "support/Listeners.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// An address of our test network where no test server runs.
QString EnderecoLivre() { return TestServers::Net() + QStringLiteral(".250"); }

int CodigoDe(const IConnectionParamPtr &Param, QString *Mensagem = nullptr) {
  qint32 Codigo = -1;
  QString Texto = QStringLiteral("antes");
  EXPECT_FALSE(TDatabase::TryConnection(Param, Codigo, Texto));
  EXPECT_FALSE(Texto.isEmpty());
  if (Mensagem)
    *Mensagem = Texto;
  return Codigo;
}

TEST(ConexaoTest, OpensWithRightCredentialsAndClearsTheOutValues) {
  qint32 Codigo = 99;
  QString Mensagem = QStringLiteral("antes");
  const auto Param =
      TConnectionParam::Get(TestServers::Address(TestServers::Geral), QString(), QStringLiteral("root"),
                            TestServers::RootPassword(TestServers::Geral));
  EXPECT_TRUE(TDatabase::TryConnection(Param, Codigo, Mensagem));
  EXPECT_EQ(Codigo, 0);
  EXPECT_TRUE(Mensagem.isEmpty());

  TConnectionPtr Conn = TDatabase::GetConnection(Param);
  EXPECT_TRUE(Conn->Connected());
  EXPECT_EQ(Conn->Param(), Param);
  // Over TCP, never the local socket file.
  EXPECT_EQ(TDatabase::GetValue(*Conn, QStringLiteral("SELECT @@character_set_client")).toString(),
            QStringLiteral("utf8mb4"));
  EXPECT_NE(TDatabase::GetValue(*Conn, QStringLiteral("SELECT HOST FROM information_schema.PROCESSLIST "
                                                      "WHERE ID = CONNECTION_ID()"))
                .toString(),
            QStringLiteral("localhost"));
  Conn->Close();
  EXPECT_FALSE(Conn->Connected());
}

TEST(ConexaoTest, WrongPasswordIs1045) {
  const QString Ip = TestServers::Address(TestServers::Geral);
  const int Codigo =
      CodigoDe(TConnectionParam::Get(Ip, QString(), QStringLiteral("root"), QStringLiteral("errada")));
  EXPECT_EQ(Codigo, 1045);
  EXPECT_TRUE(TDatabase::IsAutenticationError(Codigo));
}

TEST(ConexaoTest, DefaultPasswordOnTheServerThatRefusesItIs1045) {
  EXPECT_EQ(CodigoDe(TConnectionParam::Get(TestServers::Address(TestServers::SenhaDiferente), QString(),
                                           QStringLiteral("root"), TestServers::DefaultPassword())),
            1045);
}

TEST(ConexaoTest, MissingDatabaseIs1049) {
  const int Codigo = CodigoDe(TConnectionParam::Get(TestServers::Address(TestServers::Geral),
                                                    QStringLiteral("db_nao_existe"), QStringLiteral("root"),
                                                    TestServers::RootPassword(TestServers::Geral)));
  EXPECT_EQ(Codigo, 1049);
  EXPECT_FALSE(TDatabase::IsAutenticationError(Codigo));
}

TEST(ConexaoTest, RefusingPortIs2003) {
  int Porta = 0;
  {
    TTestSocket Livre(EnderecoLivre(), false); // a port that nobody listens on once closed
    Porta = Livre.Porta();
  }
  const QString Host = EnderecoLivre() + QLatin1Char(':') + QString::number(Porta);
  EXPECT_EQ(CodigoDe(TConnectionParam::Get(Host, QString(), QStringLiteral("root"), QStringLiteral("x"), 2)),
            2003);
}

// A host that never completes the TCP handshake: its accept queue is full, so new
// connection requests are dropped and only the connect time-out ends the attempt.
TEST(ConexaoTest, SilentHostEndsWithTheTimeOut) {
  TTestSocket Mudo(EnderecoLivre(), true, 0);
  Mudo.Ocupar();
  const QString Host = EnderecoLivre() + QLatin1Char(':') + QString::number(Mudo.Porta());
  const int Codigo =
      CodigoDe(TConnectionParam::Get(Host, QString(), QStringLiteral("root"), QStringLiteral("x"), 1));
  EXPECT_EQ(Codigo, 2003);
}

// A host that accepts the connection but never greets.
TEST(ConexaoTest, MuteServerEndsWithTheTimeOut) {
  TTestSocket Mudo(EnderecoLivre(), true);
  const QString Host = EnderecoLivre() + QLatin1Char(':') + QString::number(Mudo.Porta());
  const int Codigo =
      CodigoDe(TConnectionParam::Get(Host, QString(), QStringLiteral("root"), QStringLiteral("x"), 1));
  EXPECT_TRUE(Codigo == 2003 || Codigo == 2013) << Codigo;
}

// A label longer than 63 characters cannot be put in a DNS query, so the resolver
// refuses the name locally.
TEST(ConexaoTest, UnresolvableNameIs2005) {
  const QString Host =
      QStringLiteral("nao-existe-") + QString(70, QLatin1Char('x')) + QStringLiteral(".invalid");
  EXPECT_EQ(CodigoDe(TConnectionParam::Get(Host, QString(), QStringLiteral("root"), QStringLiteral("x"), 2)),
            2005);
}

TEST(ConexaoTest, GetConnectionRaisesEDAError) {
  try {
    TDatabase::GetConnection(TConnectionParam::Get(TestServers::Address(TestServers::Geral), QString(),
                                                   QStringLiteral("root"), QStringLiteral("errada")));
    FAIL() << "no error";
  } catch (const EDAError &E) {
    EXPECT_EQ(E.ErrorCode(), 1045);
    EXPECT_TRUE(E.Message().contains(QStringLiteral("root")));
  }
}

TEST(ConexaoTest, AuthenticationErrorIsOnly1045) {
  for (int Codigo : {0, 1044, 1046, 1049, 2003, 2005, -1045})
    EXPECT_FALSE(TDatabase::IsAutenticationError(Codigo)) << Codigo;
  EXPECT_TRUE(TDatabase::IsAutenticationError(1045));
}

// The automatic search opens connections from many threads at once, one per thread.
TEST(ConexaoTest, ThreadsConnectAndQueryAtTheSameTime) {
  const auto Param =
      TConnectionParam::Get(TestServers::Address(TestServers::Geral), QString(), QStringLiteral("root"),
                            TestServers::RootPassword(TestServers::Geral));
  std::vector<int> Somas(8, 0);
  std::vector<std::thread> Threads;
  for (std::size_t T = 0; T < Somas.size(); ++T)
    Threads.emplace_back([&, T] {
      for (int I = 0; I < 5; ++I) {
        try {
          TConnectionPtr Conn = TDatabase::GetConnection(Param);
          Somas[T] += TDatabase::GetValue(*Conn, QStringLiteral("SELECT :v"), {I}).toInt();
        } catch (const std::exception &) {
          Somas[T] = -1000;
        }
      }
    });
  for (std::thread &T : Threads)
    T.join();
  for (int Soma : Somas)
    EXPECT_EQ(Soma, 0 + 1 + 2 + 3 + 4);
}

} // namespace
