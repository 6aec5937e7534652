// The branch lookup of the shared retail layer against real servers: the server
// identification read through connection.conf, the connection's recovery with the
// "ip" settings of sistema_kap.ini, the bounded query retry after a lost connection,
// and what the recovery writes to the data-access log.
#include "Exceptions.h"
#include "Lib/UConfigSistemaKAP.h"
#include "Lib/UConnectionInfoClass.h"
#include "Lib/UDao.h"
#include "Lib/UIdentificacaoServidorClass.h"
#include "Threading/ThreadDaJanela.h"
#include "support/ConfiguracaoRetaguarda.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace ConfiguracaoRetaguarda;

const QString Banco = QStringLiteral("db_ident_filial");

QString Geral() { return TestServers::Address(TestServers::Geral); }
QString Senha() { return TestServers::RootPassword(TestServers::Geral); }
QString Morto() { return TestServers::Net() + QStringLiteral(".250"); } // nothing listens there

// Start and end markers that the recovery writes to the data-access log; tests count the log lines
// that contain them.
const QString InicioAbrirConexao = QStringLiteral("Inicio: function TDao.RealizarNovaTentativaAbrirConexao(");
const QString InicioConsulta = QStringLiteral("Inicio: function TDao.RealizarNovaTentativaConsulta(");
const QString InicioReconectar = QStringLiteral("Inicio: function TDao.ReconectarServidorFilialComMensagem(");
const QString FimReconectar = QStringLiteral("Fim: function TDao.ReconectarServidorFilialComMensagem(");

class IdentificacaoFilialTest : public ::testing::Test {
protected:
  // One store database for the suite: branch 12 with its own CNPJ, server type and identification
  // hash.
  static void SetUpTestSuite() {
    Fixtures::BancoLoja Loja;
    Loja.FilialId = 12;
    Loja.CnpjServidor = QStringLiteral("99888777000166");
    Loja.TipoServidor = QStringLiteral("C");
    Loja.HashIdentificacao = QStringLiteral("hash-12");
    Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Loja);
  }
  // Points the data-access log at the fake program directory, where ContarNoLog and
  // LinhasLogAcessoDados read it.
  void SetUp() override { RedirecionarLogAcessoDados(Fake.ExeDir()); }
  // Releases the process-wide identification and connection objects; without this the row cached
  // by one test would be handed to the next, as TheRowIsReadOncePerProcess shows.
  void TearDown() override {
    TIdentificacaoServidor::Liberar();
    TConnectionInfo::Liberar();
  }
  // Writes connection.conf with the host, database, root user and the server's root password.
  void ConnectionConfPara(const QString &Host, const QString &Database = Banco) {
    GravarConnectionConf(Fake.ExeDir(), {Host, Database, QStringLiteral("root"), Senha()});
  }

  FakePlatformGuard Fake;
};

TEST_F(IdentificacaoFilialTest, UsaFisLogicaOneGivesTheBranchOfTheIdentificationRow) {
  ConnectionConfPara(Geral());
  // Even with usa_fislogica 1 and CodLogica 7, the physical code comes out as 12, the branch of
  // the identification row.
  GravarSistemaKap(Fake.ExeDir(), QStringLiteral("FilialMatriz"), QStringLiteral("usa_fislogica"), "1");
  GravarSistemaKap(Fake.ExeDir(), QStringLiteral("FilialMatriz"), QStringLiteral("CodLogica"), "7");
  EXPECT_EQ(TConfigSistemaKAP::GetCodFisica(), QVariant(QStringLiteral("12")));
  const TIdentificacaoServidor &Id = TIdentificacaoServidor::getIdentificacaoServidor();
  EXPECT_EQ(Id.getCnpjServidor(), QStringLiteral("99888777000166"));
  EXPECT_EQ(Id.getTipoServidor(), QStringLiteral("C"));
  EXPECT_EQ(Id.getHashServidor(), QStringLiteral("hash-12"));
  EXPECT_EQ(Id.getDataIdentificacaoServidor(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
  EXPECT_TRUE(LinhasLogAcessoDados().isEmpty()); // nothing to recover, nothing written
}

TEST_F(IdentificacaoFilialTest, TheRowIsReadOncePerProcess) {
  // A separate database, so dropping it mid-test leaves the suite's database alone.
  const QString Proprio = QStringLiteral("db_ident_filial_uma_vez");
  Fixtures::BancoLoja Loja;
  Loja.FilialId = 5;
  Fixtures::CriarBancoLoja(TestServers::Geral, Proprio, Loja);
  ConnectionConfPara(Geral(), Proprio);
  EXPECT_EQ(TIdentificacaoServidor::getIdentificacaoServidor().getFilialFisicaId(), 5);
  TestServers::DropDatabase(TestServers::Geral, Proprio);
  // The database is already gone, yet the branch is still 5: the row was read once and kept.
  EXPECT_EQ(TIdentificacaoServidor::getIdentificacaoServidor().getFilialFisicaId(), 5);
}

TEST_F(IdentificacaoFilialTest, LocalhostGoesToThisComputersAddress) {
  // Fakes this computer's address list, so "LocalHost", whatever its case, is replaced by the test
  // server's address.
  Fake->Addresses = {Geral().toStdString()};
  ConnectionConfPara(QStringLiteral("LocalHost"));
  EXPECT_EQ(TIdentificacaoServidor::getIdentificacaoServidor().getFilialFisicaId(), 12);
  EXPECT_EQ(TConnectionInfo::getConnectionInfo().GetConexao().Param()->GetServidor(), Geral());
}

TEST_F(IdentificacaoFilialTest, MissingRowIsReportedWrapped) {
  const QString Vazio = QStringLiteral("db_ident_filial_vazio");
  Fixtures::BancoLoja Loja;
  Loja.IdentificacaoServidor = false;
  Fixtures::CriarBancoLoja(TestServers::Geral, Vazio, Loja);
  ConnectionConfPara(Geral(), Vazio);
  try {
    TIdentificacaoServidor::getIdentificacaoServidor();
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(),
              QStringLiteral("Falha ao carregar dados de identificação do servidor.\r\nMotivo: Não foi "
                             "possível encontrar a identificação do servidor."));
  }
}

TEST_F(IdentificacaoFilialTest, UnreachableServerIsWrappedAfterTheRecoveryFailed) {
  // Both connection.conf and the ip settings point at the dead address, so the recovery fails as
  // well.
  ConnectionConfPara(Morto());
  GravarIpSistemaKap(Fake.ExeDir(), Morto(), Banco, QStringLiteral("root"), Senha());
  try {
    TIdentificacaoServidor::getIdentificacaoServidor();
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_TRUE(E.Message().startsWith(
        QStringLiteral("Falha ao carregar dados de identificação do servidor.\r\nMotivo: ")))
        << E.what();
  }
  // One reopening attempt, one exception class line, one reconnection and two "Retorno: False"
  // lines.
  EXPECT_EQ(ContarNoLog(InicioAbrirConexao), 1);
  EXPECT_EQ(ContarNoLog(QStringLiteral("CLASSE DE EXCE")), 1);
  EXPECT_EQ(ContarNoLog(InicioReconectar), 1);
  EXPECT_EQ(ContarNoLog(QStringLiteral("Retorno: False")), 2);
  EXPECT_EQ(ContarNoLog(QStringLiteral("RecuperandoConexao")), 0); // not a retail program
}

TEST_F(IdentificacaoFilialTest, SecondConnectionWithTheIpSettingsOfSistemaKap) {
  GravarIpSistemaKap(Fake.ExeDir(), Geral(), Banco, QStringLiteral("root"), Senha());
  // The given host, database and user are all bad; the second connection uses the ip settings from
  // sistema_kap.ini and lands on the test server and the suite's database.
  auto Conexao = TDao::GetConnection(Morto(), QStringLiteral("outro"), QStringLiteral("ninguem"), QString());
  ASSERT_TRUE(Conexao->Connected());
  EXPECT_EQ(Conexao->Param()->GetServidor(), Geral());
  EXPECT_EQ(Conexao->Param()->GetDatabase(), Banco);
  auto Query =
      TDao::GetDataSet(*Conexao, QStringLiteral("SELECT filial_id FROM identificacao_servidor"), true, false);
  EXPECT_EQ(Query->Field(0).toInt(), 12);
  EXPECT_TRUE(LinhasLogAcessoDados().isEmpty()); // the second connection worked
}

TEST_F(IdentificacaoFilialTest, FirstConnectionErrorPropagatesWhenTheRecoveryFails) {
  // The ip settings carry a wrong password, so the second attempt fails with 1045.
  GravarIpSistemaKap(Fake.ExeDir(), Geral(), Banco, QStringLiteral("root"), QStringLiteral("errada"));
  try {
    TDao::GetConnection(Geral(), QStringLiteral("db_ident_nao_existe"), QStringLiteral("root"), Senha());
    FAIL() << "no error";
  } catch (const EDAError &E) {
    EXPECT_EQ(E.ErrorCode(), 1049); // the first error, not the second (1045)
  }
  EXPECT_EQ(ContarNoLog(InicioAbrirConexao), 1);
  EXPECT_EQ(ContarNoLog(FimReconectar), 1);
}

TEST_F(IdentificacaoFilialTest, OffTheMainThreadThereIsNoSecondAttemptAndNoLog) {
  int Argc = 1;
  char Nome[] = "db_tests";
  char *Argv[] = {Nome, nullptr};
  // Constructing the application makes this thread the main thread, so the std::thread below runs
  // off it.
  QCoreApplication App(Argc, Argv);
  GravarIpSistemaKap(Fake.ExeDir(), Geral(), Banco, QStringLiteral("root"), Senha());
  int Codigo = 0;
  std::thread Trabalhador([&Codigo] {
    try {
      TDao::GetConnection(Morto(), Banco, QStringLiteral("root"), Senha());
    } catch (const EDAError &E) {
      Codigo = E.ErrorCode();
    }
  });
  Trabalhador.join();
  // The worker still gets a connection error code, but without any second attempt.
  EXPECT_NE(Codigo, 0);
  EXPECT_TRUE(LinhasLogAcessoDados().isEmpty());
}

// Work a view hands to a worker and waits for keeps the recovery of the window's thread:
// the second attempt with the settings beside the program, and its log.
TEST_F(IdentificacaoFilialTest, WorkDoneForTheWindowKeepsTheSecondAttempt) {
  int Argc = 1;
  char Nome[] = "db_tests";
  char *Argv[] = {Nome, nullptr};
  QCoreApplication App(Argc, Argv);
  GravarIpSistemaKap(Fake.ExeDir(), Geral(), Banco, QStringLiteral("root"), Senha());
  QString Servidor;
  std::thread Trabalhador([&Servidor] {
    // Held for the whole call, so GetConnection on this worker is treated as work for the window.
    const TThreadDaJanela::TTrabalhoDaJanela DaJanela;
    Servidor = TDao::GetConnection(Morto(), Banco, QStringLiteral("root"), Senha())->Param()->GetServidor();
  });
  Trabalhador.join();
  EXPECT_EQ(Servidor, Geral());
}

// Kills, from an administrator connection, the connections that run the marked query:
// once, or every time until stopped.
class Matador {
public:
  // FThread is declared last, so the other members are set up before the thread starts and calls
  // Executar.
  explicit Matador(bool Sempre) : FSempre(Sempre), FThread([this] { Executar(); }) {}
  // Asks the loop to stop and waits for it, so the thread never outlives the members it uses.
  ~Matador() {
    FParar = true;
    FThread.join();
  }
  int Mortes() const { return FMortes; }

private:
  void Executar() {
    auto Admin = TestServers::Admin(TestServers::Geral);
    // In once mode the loop ends after the first kill; in always mode it runs until the destructor
    // sets FParar.
    while (!FParar && (FSempre || FMortes == 0)) {
      // Finds another connection running the marked query, never the administrator connection
      // itself.
      const QVariant Id = TDatabase::GetValue(
          *Admin,
          QStringLiteral("SELECT id FROM information_schema.processlist WHERE info LIKE 'SELECT SLEEP(30)%' "
                         "AND id <> CONNECTION_ID() LIMIT 1"));
      // Remembered ids stop a connection that is still listed while it dies from being counted
      // twice.
      if (Id.isValid() && !FMortos.contains(Id.toLongLong())) {
        FMortos.insert(Id.toLongLong());
        try {
          // A KILL that fails because the connection is already gone still counts as a kill.
          TDatabase::ExecuteSql(*Admin, QStringLiteral("KILL ") + QString::number(Id.toLongLong()));
        } catch (const EDAError &) { // already gone
        }
        ++FMortes;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  bool FSempre;
  // FMortos is used only by the killer thread; FParar and FMortes are shared with the test thread,
  // hence atomic.
  QSet<qint64> FMortos;
  std::atomic<bool> FParar{false};
  std::atomic<int> FMortes{0};
  std::thread FThread;
};

// The 30-second sleep keeps the query running long enough to be killed; the origem column lets the
// test see the result of the rerun.
const QString Marcada = QStringLiteral("SELECT SLEEP(30) AS marcada, 'ident' AS origem");

TEST_F(IdentificacaoFilialTest, QueryIsRunAgainAfterALostConnection) {
  auto Conexao = TDao::GetConnection(Geral(), Banco, QStringLiteral("root"), Senha());
  TQueryPtr Query;
  {
    Matador UmaVez(false);
    // Only the first run is killed; the rerun sleeps its full 30 seconds before GetDataSet
    // returns.
    Query = TDao::GetDataSet(*Conexao, Marcada, true, false);
    EXPECT_EQ(UmaVez.Mortes(), 1);
  }
  ASSERT_TRUE(Query);
  EXPECT_EQ(Query->Field(1).toString(), QStringLiteral("ident"));
  EXPECT_EQ(ContarNoLog(InicioConsulta), 1);
  // The log records the lost connection together with the SQL text of the statement.
  EXPECT_EQ(ContarNoLog(QStringLiteral("LostConnectionError = True/ComandoSql = ") + Marcada), 1);
  EXPECT_EQ(ContarNoLog(InicioReconectar), 1);
}

TEST_F(IdentificacaoFilialTest, QueryRetryIsBounded) {
  auto Conexao = TDao::GetConnection(Geral(), Banco, QStringLiteral("root"), Senha());
  int Mortes = 0;
  {
    Matador Sempre(true);
    try {
      TDao::GetDataSet(*Conexao, Marcada, true, false);
      ADD_FAILURE() << "no error";
    } catch (const EDAError &E) {
      EXPECT_TRUE(TDao::IsErroConexaoPerdida(E.Message())) << E.what();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the killer has seen the last run go
    Mortes = Sempre.Mortes();
  }
  // Every run is killed, so the kills equal MaximoTentativasConsulta while the retry start line
  // appears one time fewer, since the first run is not a retry: with a maximum of 3, that is 3
  // kills and 2 lines.
  EXPECT_EQ(Mortes, TDao::MaximoTentativasConsulta);
  EXPECT_EQ(ContarNoLog(InicioConsulta), TDao::MaximoTentativasConsulta - 1);
}

TEST_F(IdentificacaoFilialTest, OtherQueryErrorsAreNotRetried) {
  auto Conexao = TDao::GetConnection(Geral(), Banco, QStringLiteral("root"), Senha());
  try {
    TDao::GetDataSet(*Conexao, QStringLiteral("SELECT * FROM tabela_que_nao_existe"), true, false);
    FAIL() << "no error";
  } catch (const EDAError &E) {
    EXPECT_EQ(E.ErrorCode(), 1146);
  }
  // A missing table is logged as not a lost connection, and no reconnection is tried.
  EXPECT_EQ(ContarNoLog(QStringLiteral("LostConnectionError = False")), 1);
  EXPECT_EQ(ContarNoLog(InicioReconectar), 0);
  // With the first flag false, a failing query gives nullptr instead of an exception, and the same
  // connection still answers the next query.
  EXPECT_EQ(TDao::GetDataSet(*Conexao, QStringLiteral("SELEC 1"), false, false), nullptr);
  EXPECT_EQ(TDao::GetDataSet(*Conexao, QStringLiteral("SELECT 1"), false, false)->Field(0).toInt(), 1);
}

TEST(ErroConexaoPerdida, Texts) {
  // Matching ignores case, as the uppercase host text shows; "Server has gone away" is not treated
  // as a lost connection.
  EXPECT_TRUE(TDao::IsErroConexaoPerdida(QStringLiteral("Lost connection to server during query")));
  EXPECT_TRUE(TDao::IsErroConexaoPerdida(QStringLiteral("Cannot connect to server")));
  EXPECT_TRUE(TDao::IsErroConexaoPerdida(QStringLiteral("UNKNOWN MYSQL SERVER HOST 'x'")));
  EXPECT_FALSE(TDao::IsErroConexaoPerdida(QStringLiteral("Server has gone away")));
  EXPECT_FALSE(TDao::IsErroConexaoPerdida(QStringLiteral("Table 'x' doesn't exist")));
}

} // namespace
