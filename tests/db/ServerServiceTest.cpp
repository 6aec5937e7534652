// The server search against the fixture's discovery servers. Every search names its
// range on loopback through <FaixaIP>.
#include "Engine/SessaoInstalacao.h"
#include "Exceptions.h"
#include "Formatos/Ansi.h"
#include "Helper/Configuracao.h"
#include "Service/FaixaIP.h"
#include "Service/Logger.h"
#include "Service/Messages.h"
#include "Service/Network.h"
#include "Service/Server.h"
#include "Service/ServerProbe.h"
#include "Service/ServerSearch.h"
#include "Textos/MensagensConexao.h"
#include "Threading/Parallel.h"
#include "support/DiscoveryServers.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/Listeners.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <mutex>
#include <thread>

namespace {
using namespace TestServers;

// Records messages instead of showing them: warnings go to Avisos and everything else to Outras.
// Confirm answers with its default, so no test blocks on a question.
class TMensagensGravadas final : public IMessagePresenter {
public:
  QStringList Avisos;
  QStringList Outras;
  bool Confirm(const QString &Value, bool DefaultYes) override {
    Outras.append(Value);
    return DefaultYes;
  }
  void Error(const QString &Value) override { Outras.append(Value); }
  void Info(const QString &Value) override { Outras.append(Value); }
  void Warning(const QString &Value) override { Avisos.append(Value); }
};

// The discovery servers are prepared once for the suite. Each test installs the recording
// presenter and TearDown restores the previous one.
class ServerService_ : public ::testing::Test {
protected:
  static void SetUpTestSuite() { DiscoveryServers::Preparar(); }

  void SetUp() override {
    Mensagens = std::make_shared<TMensagensGravadas>();
    Anterior = Messages::SetPresenter(Mensagens);
  }
  void TearDown() override { Messages::SetPresenter(Anterior); }

  // The search of the wizard over Faixa, with <Log>.
  TServidores Buscar(const QString &Faixa, const ICancelTokenPtr &Token = TCancelToken::Create()) {
    // The <Log> switch and the range reach GetAllNetwork through the fake platform's arguments.
    // The result is sorted so it compares element by element with Esperados.
    Fake->SetArguments(("<Log><FaixaIP>" + Faixa + "</FaixaIP>").toStdString());
    TServidores Servidores = ServerService::GetAllNetwork(Token);
    ServerService::Sort(Servidores);
    return Servidores;
  }

  // The log is decoded from ANSI and split on CRLF, with empty lines dropped. A missing file gives
  // an empty list, which the cancellation tests count on.
  QStringList Log() const {
    QFile F(LoggerService::FileName());
    if (!F.open(QIODevice::ReadOnly))
      return {};
    return FromAnsi(F.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }

  // Supplies the command-line arguments the services read; each test sets them before searching.
  FakePlatformGuard Fake;
  std::shared_ptr<TMensagensGravadas> Mensagens;
  std::shared_ptr<IMessagePresenter> Anterior;
};

TEST_F(ServerService_, AutomaticSearchFindsTheStoreDatabasesOfServersThatAcceptTheDefaults) {
  EXPECT_EQ(Buscar(DiscoveryServers::Faixa()), DiscoveryServers::Esperados());
  const QStringList Linhas = Log();
  // Counts the log lines for one probe. The address is padded to 15 characters, the width of the
  // longest dotted IPv4 address, so a 9-character address is followed by 6 spaces before " = ".
  const auto Sonda = [&](int Role, const char *Resultado) {
    const QString Linha = QStringLiteral("EstablishConnection: ") +
                          Address(Role).leftJustified(15, QLatin1Char(' ')) + QStringLiteral(" = ") +
                          QString::fromLatin1(Resultado);
    return Linhas.count(Linha);
  };
  EXPECT_EQ(Sonda(DoisBancos, "True"), 1);
  EXPECT_EQ(Sonda(SemAtualizador, "False"), 1); // no "atualizador"
  EXPECT_EQ(Sonda(SenhaDiferente, "False"), 1); // other password
  EXPECT_EQ(Sonda(EscritorioEFilialC, "True"), 1);
  // Four probes in all, one per discovery server.
  EXPECT_EQ(Linhas.filter(QStringLiteral("EstablishConnection: ")).size(), 4);
  // Each identified database is logged as name|address|kind.
  for (const char *Identificado :
       {"disc_loja_a|%2|LOJA", "disc_loja_b|%2|LOJA", "disc_escritorio|%5|ESCRITÓRIO"})
    EXPECT_TRUE(Linhas.contains(QStringLiteral("GetDatabaseServidor: ") +
                                QString::fromUtf8(Identificado)
                                    .replace(QStringLiteral("%2"), Address(DoisBancos))
                                    .replace(QStringLiteral("%5"), Address(EscritorioEFilialC))))
        << Identificado;
  // "sys" is tried and skipped for its structure; "test" and the rest are never tried.
  const qsizetype Sys =
      Linhas.indexOf(QStringLiteral("GetDatabaseServidor: sys|%1|root").arg(Address(DoisBancos)));
  // On failure, the whole log is printed to help diagnosis.
  ASSERT_GE(Sys, 0) << Linhas.join(QLatin1Char('\n')).toStdString();
  // The line after the attempt on sys is its structure error, so sys is rejected by probing rather
  // than by name.
  EXPECT_TRUE(Linhas.value(Sys + 1).startsWith(QStringLiteral("ERROR=ESTRUTURA|MESSAGE=")));
  EXPECT_TRUE(Linhas.filter(QStringLiteral("GetDatabaseServidor: test|")).isEmpty());
  EXPECT_TRUE(Linhas.filter(QStringLiteral("GetDatabaseServidor: mysql|")).isEmpty());
  // The "C" server of branch 3 is identified but not listed.
  EXPECT_TRUE(Linhas.contains(
      QStringLiteral("GetDatabaseServidor: disc_filial_c|%1|INDEFINIDO").arg(Address(EscritorioEFilialC))));
  // The default password must appear on no line of the log.
  EXPECT_TRUE(Linhas.filter(DiscoveryServers::SenhaPadrao()).isEmpty()) << "the password reached the log";
}

// Without the <Log> tag the same servers are found, but the log file is never created.
TEST_F(ServerService_, WithoutTheLogSwitchNothingIsWritten) {
  Fake->SetArguments(("<FaixaIP>" + DiscoveryServers::Faixa() + "</FaixaIP>").toStdString());
  TServidores Servidores = ServerService::GetAllNetwork(TCancelToken::Create());
  ServerService::Sort(Servidores);
  EXPECT_EQ(Servidores, DiscoveryServers::Esperados());
  EXPECT_FALSE(QFile::exists(LoggerService::FileName()));
}

TEST_F(ServerService_, ManualSearchIdentifiesOneHost) {
  Fake->SetArguments("<Log>");
  // GetAllIp probes one host with the given credentials. The two databases of DoisBancos are the
  // first two sorted expected records.
  TServidores Dois = ServerService::GetAllIp(Address(DoisBancos), QStringLiteral("root"), DefaultPassword());
  ServerService::Sort(Dois);
  EXPECT_EQ(Dois, DiscoveryServers::Esperados().mid(0, 2));
  // Another password opens the server that refuses the defaults.
  const TServidores Senha =
      ServerService::GetAllIp(Address(SenhaDiferente), QStringLiteral("root"), RootPassword(SenhaDiferente));
  ASSERT_EQ(Senha.size(), 1);
  // The record keeps the password that opened the server.
  EXPECT_EQ(Senha[0].Senha, RootPassword(SenhaDiferente));
  // The defaults are refused there: no record, the error is logged under its heading.
  EXPECT_TRUE(
      ServerService::GetAllIp(Address(SenhaDiferente), QStringLiteral("root"), DefaultPassword()).isEmpty());
  const QStringList Linhas = Log();
  // The error sits on the line after its heading "GetDatabases: <address>".
  const qsizetype Erro = Linhas.indexOf(QStringLiteral("GetDatabases: ") + Address(SenhaDiferente));
  ASSERT_GE(Erro, 0);
  EXPECT_TRUE(Linhas.value(Erro + 1).startsWith(QStringLiteral("ERROR=EDAError|MESSAGE=")));
  // The given password is not written to the log either.
  EXPECT_TRUE(Linhas.filter(RootPassword(SenhaDiferente)).isEmpty());
}

// Each case builds a store database with one identification row and probes it. "C" gives an office
// only on branch 1 and is undefined on branch 3. "L" gives a store on any branch. Lower-case kinds
// are not recognised. A 13-digit tax number is padded with a leading zero to 14, while a 15-digit
// one is kept.
TEST_F(ServerService_, KindAndTaxNumberOfTheIdentificationRow) {
  const struct {
    const char *Tipo;
    qint32 Filial;
    const char *Cnpj;
    TTipoServidor Esperado;
    const char *CnpjEsperado;
  } Casos[] = {
      {"C", 1, "11222333000181", TTipoServidor::tsEscritorio, "11222333000181"},
      {"C", 3, "11222333000181", TTipoServidor::tsIndefinido, "11222333000181"},
      {"L", 7, "1222333000181", TTipoServidor::tsLoja, "01222333000181"},
      {"L", 1, "112223330001810", TTipoServidor::tsLoja, "112223330001810"},
      {"l", 2, "11222333000181", TTipoServidor::tsIndefinido, "11222333000181"},
      {"c", 1, "11222333000181", TTipoServidor::tsIndefinido, "11222333000181"},
  };
  int N = 0;
  for (const auto &Caso : Casos) {
    // The trace shows the case index. The next line increments N, giving the names disc_tipo_0
    // through disc_tipo_5.
    SCOPED_TRACE(N);
    const QString Banco = QStringLiteral("disc_tipo_%1").arg(N++);
    Fixtures::BancoLoja Loja;
    Loja.TipoServidor = QString::fromLatin1(Caso.Tipo);
    Loja.FilialId = Caso.Filial;
    Loja.CnpjServidor = QString::fromLatin1(Caso.Cnpj);
    Loja.PsiNomest = QStringLiteral("Filial %1").arg(Caso.Filial);
    Fixtures::CriarBancoLoja(DoisBancos, Banco, Loja);
    TServidor S;
    TServerProbe::GetDatabaseServidor(Address(DoisBancos), Banco, QStringLiteral("root"), DefaultPassword(),
                                      S);
    // Each database is dropped right after its probe, so every case leaves DoisBancos as it found
    // it.
    DropDatabase(DoisBancos, Banco);
    EXPECT_EQ(S.Tipo, Caso.Esperado);
    EXPECT_EQ(S.Filial.ID, Caso.Filial);
    EXPECT_EQ(S.Filial.Nome, Loja.PsiNomest);
    EXPECT_EQ(S.Filial.CNPJ, QString::fromLatin1(Caso.CnpjEsperado));
    EXPECT_EQ(S.IP, Address(DoisBancos));
    EXPECT_EQ(S.Database, Banco);
  }
  // No identification row, or no such tables: the record stays reset.
  Fixtures::BancoLoja Vazia;
  Vazia.IdentificacaoServidor = false;
  Fixtures::CriarBancoLoja(DoisBancos, QStringLiteral("disc_tipo_vazia"), Vazia);
  TServidor S;
  // IP is set beforehand, so equality with TServidor() shows the probe reset the record rather
  // than leaving it untouched.
  S.IP = QStringLiteral("x");
  TServerProbe::GetDatabaseServidor(Address(DoisBancos), QStringLiteral("disc_tipo_vazia"),
                                    QStringLiteral("root"), DefaultPassword(), S);
  DropDatabase(DoisBancos, QStringLiteral("disc_tipo_vazia"));
  EXPECT_EQ(S, TServidor());
  S.IP = QStringLiteral("x");
  // The mysql database has none of the probed tables.
  TServerProbe::GetDatabaseServidor(Address(DoisBancos), QStringLiteral("mysql"), QStringLiteral("root"),
                                    DefaultPassword(), S);
  EXPECT_EQ(S, TServidor());
}

TEST_F(ServerService_, DatabaseListLeavesOutTheSystemDatabases) {
  const QStringList Bancos =
      TServerProbe::GetDatabases(Address(DoisBancos), QStringLiteral("root"), DefaultPassword());
  EXPECT_TRUE(Bancos.contains(QStringLiteral("disc_loja_a")));
  // sys is listed and only rejected later by its structure. Each name in BANCOS_DESCONSIDERADOS is
  // absent in any letter case.
  EXPECT_TRUE(Bancos.contains(QStringLiteral("sys")));
  for (const QString &Fora : TServerProbe::BANCOS_DESCONSIDERADOS)
    EXPECT_FALSE(Bancos.contains(Fora, Qt::CaseInsensitive)) << Fora.toStdString();
  // The check ignores letter case.
  EXPECT_TRUE(TServerProbe::IsBancoDesconsiderado(QStringLiteral("ATUALIZADOR")));
  EXPECT_FALSE(TServerProbe::IsBancoDesconsiderado(QStringLiteral("sys")));
}

TEST_F(ServerService_, ValidationOfTheChosenServer) {
  TServidor Loja = DiscoveryServers::Esperados().at(0);
  // A valid server raises no warning and has package id 1.
  EXPECT_TRUE(ServerService::ServidorValido(Loja));
  EXPECT_TRUE(Mensagens->Avisos.isEmpty());
  EXPECT_EQ(ServerService::GetPacoteId(Loja.IP, Loja.Usuario, Loja.Senha), 1);

  // A database whose identification row is deleted and that has no terminal yet.
  Fixtures::BancoLoja Antiga;
  // Marking the identification row deleted makes the server invalid with the incompatible-version
  // warning.
  Antiga.Apagado = QStringLiteral("S");
  Fixtures::CriarBancoLoja(DoisBancos, QStringLiteral("disc_loja_antiga"), Antiga);
  Loja.Database = QStringLiteral("disc_loja_antiga");
  EXPECT_FALSE(ServerService::ServidorValido(Loja));
  DropDatabase(DoisBancos, QStringLiteral("disc_loja_antiga"));
  EXPECT_EQ(Mensagens->Avisos, QStringList{ServerService::MensagemVersaoIncompativel});

  // No released package.
  Fixtures::PacoteArmazenado Preso(4, 2024020202);
  Preso.Liberado = QStringLiteral("N");
  Fixtures::CriarAtualizador(DoisBancos, {Preso});
  Mensagens->Avisos.clear();
  Loja.Database = QStringLiteral("disc_loja_a");
  EXPECT_FALSE(ServerService::ServidorValido(Loja));
  EXPECT_EQ(Mensagens->Avisos, QStringList{ServerService::MensagemSemPacote});
  EXPECT_EQ(ServerService::GetPacoteId(Loja.IP, Loja.Usuario, Loja.Senha), 0);
  // Restores a released package 1, since the suite's servers are prepared only once.
  Fixtures::CriarAtualizador(DoisBancos, {Fixtures::PacoteArmazenado(1, 2024010101)});

  // A server that refuses the credentials: the error reaches the caller.
  Loja.IP = Address(SenhaDiferente);
  // A credential failure is thrown to the caller, not turned into a warning.
  EXPECT_THROW(ServerService::ServidorValido(Loja), EDAError);
}

// The typed server of the manual step and of kapinst instalar: the session's moves show
// nothing and answer with values each front end reports its own way.
TEST_F(ServerService_, ATypedServerIsOneFlowThatShowsNothing) {
  // The address as typed, its port included, is what the records keep.
  const QString Host = Address(DoisBancos) + QStringLiteral(":3306");
  // The address is parsed with its port, and Conectar tries the default credentials.
  const TEnderecoServidor Endereco = TEnderecoServidor::Ler(Host);
  const TConexaoServidor Conexao = TSessaoInstalacao::Conectar(Endereco);
  EXPECT_TRUE(Conexao.Conectou);
  EXPECT_TRUE(Conexao.Falha.isEmpty());
  const TResultadoSessao<TServidores> Bancos =
      TSessaoInstalacao::ListarBancos(Endereco, Conexao.Usuario, Conexao.Senha);
  ASSERT_TRUE(Bancos.Ok());
  const TResultadoSessao<TServidor> Loja =
      TSessaoInstalacao::EscolherBanco(Bancos.Valor(), QStringLiteral("DISC_LOJA_A"), Endereco);
  ASSERT_TRUE(Loja.Ok());
  EXPECT_EQ(Loja.Valor().Database, QStringLiteral("disc_loja_a"));
  EXPECT_EQ(Loja.Valor().IP, Host);
  EXPECT_TRUE(
      TSessaoInstalacao::EscolherBanco(Bancos.Valor(), QStringLiteral("disc_loja_z"), Endereco).Recusado());
  EXPECT_TRUE(TSessaoInstalacao::ValidarServidor(Loja.Valor()).Ok());

  const TConexaoServidor Recusado =
      TSessaoInstalacao::Conectar(TEnderecoServidor::Ler(Address(SenhaDiferente)));
  // The refused login is reported in the result, with its fixed message. Nothing reaches the
  // presenter, as the next lines check.
  EXPECT_FALSE(Recusado.Conectou);
  EXPECT_TRUE(Recusado.LoginRecusado);
  EXPECT_EQ(Recusado.Falha, TMensagensConexao::CredenciaisPadraoRecusadas);
  EXPECT_TRUE(Mensagens->Avisos.isEmpty());
  EXPECT_TRUE(Mensagens->Outras.isEmpty());
}

// Credentials given in place of the defaults (the tags, kapinst's variable or input)
// that the server refuses are not said to be the defaults.
TEST_F(ServerService_, RefusedGivenCredentialsAreNotBlamedOnTheDefaults) {
  // Configures a password the server refuses. ResetCache afterwards makes later tests read the
  // configuration again.
  TConfiguracao::DefinirDatabaseSenha(QStringLiteral("errada"));
  const TConexaoServidor Recusado = TSessaoInstalacao::Conectar(TEnderecoServidor::Ler(Address(DoisBancos)));
  TConfiguracao::ResetCache();
  EXPECT_TRUE(Recusado.LoginRecusado);
  EXPECT_EQ(Recusado.Falha, TMensagensConexao::CredenciaisInformadasRecusadas);
}

TEST_F(ServerService_, CancelledBeforeTheSearchProbesNothing) {
  const ICancelTokenPtr Token = TCancelToken::Create();
  // A token cancelled in advance gives an empty result and writes no log at all.
  Token->Cancel();
  EXPECT_TRUE(Buscar(DiscoveryServers::Faixa(), Token).isEmpty());
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(ServerService_, CancellingDuringTheProbeReturnsAndProbesNothingAfterwards) {
  // Fifty silent hosts: every attempt waits for its time-out when not cancelled.
  std::vector<std::unique_ptr<TTestListener>> Mudos;
  for (int Final = 100; Final < 150; ++Final) {
    Mudos.push_back(std::make_unique<TTestListener>(Net() + QStringLiteral(".%1").arg(Final), 3306,
                                                    TTestListener::Silencioso));
    ASSERT_TRUE(Mudos.back()->Ok());
  }
  const QString Faixa = Net() + QStringLiteral(".100-") + Net() + QStringLiteral(".149");
  Fake->SetArguments(("<Log><FaixaIP>" + Faixa + "</FaixaIP>").toStdString());
  const ICancelTokenPtr Token = TCancelToken::Create();
  // The progress callback sets Comecou at the first report. The other thread waits for it and then
  // cancels, so the cancellation lands while probes are in flight.
  std::atomic<bool> Comecou{false};
  std::thread Cancelador([&] {
    while (!Comecou)
      std::this_thread::yield();
    Token->Cancel();
  });
  const TServidores Achados =
      ServerService::GetAllNetwork(Token, NetworkService::GetSearchRange(),
                                   [&](std::uint64_t, std::uint64_t, qsizetype) { Comecou = true; });
  Cancelador.join();
  EXPECT_TRUE(Achados.isEmpty());
  const QStringList Depois = Log();
  // Fewer than one line per host means the abandoned attempts were not logged.
  EXPECT_LT(Depois.size(), 50); // attempts under way were abandoned, not logged
  std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // past any time-out
  // After waiting past any time-out the log is unchanged, so the abandoned probes write nothing
  // later.
  EXPECT_EQ(Log(), Depois);
}

// The user's Cancel arriving right after the first probe result: the token turns
// cancelled during the check that the first finished login makes, which itself passes.
class TCancelaAposPrimeiraSonda final : public ICancelToken {
public:
  bool GetCanceled() override { return FToken->GetCanceled(); }
  void Cancel() override { FToken->Cancel(); }
  // The first caller, chosen under the lock even when calls are concurrent, cancels the inner
  // token and returns without checking, so its own check passes. Every later call delegates to the
  // now-cancelled inner token.
  void CheckCanceled() override {
    {
      std::lock_guard<std::mutex> Guarda(FLock);
      if (!FVisto) {
        FVisto = true;
        FToken->Cancel();
        return;
      }
    }
    FToken->CheckCanceled();
  }
  void RegisterTaskCancel(TTaskCancelProc Proc) override { FToken->RegisterTaskCancel(std::move(Proc)); }

private:
  ICancelTokenPtr FToken = TCancelToken::Create();
  std::mutex FLock;
  bool FVisto = false;
};

TEST_F(ServerService_, LoginsQueuedWhenCancelledNeverStart) {
  // More hosts than logins at a time that accept and never greet: every login waits
  // for its time-out, and the last ones wait in the queue.
  constexpr int Hosts = TServerSearch::MaximoLogins + 8;
  // These listeners accept connections but never greet, so each login waits for its time-out and
  // the extra eight stay queued.
  std::vector<std::unique_ptr<TTestListener>> Calados;
  for (int Final = 100; Final < 100 + Hosts; ++Final) {
    Calados.push_back(std::make_unique<TTestListener>(Net() + QStringLiteral(".%1").arg(Final), 3306,
                                                      TTestListener::Aceita));
    ASSERT_TRUE(Calados.back()->Ok());
  }
  Fake->SetArguments("<Log>");
  // The range runs from .100 to .(99 + Hosts) inclusive. For example, Hosts = 24 gives .100-.123,
  // which is 24 addresses.
  const TIPRange Faixa = NetworkService::ParseFaixaIP(Net() + QStringLiteral(".100-") + Net() +
                                                      QStringLiteral(".%1").arg(99 + Hosts));
  // The result is empty because the cancellation came before any login finished.
  EXPECT_TRUE(ServerService::GetAllNetwork(std::make_shared<TCancelaAposPrimeiraSonda>(), Faixa).isEmpty());
  // Only the logins under way when Cancel came have their line.
  EXPECT_EQ(Log().filter(QStringLiteral("EstablishConnection: ")).size(), TServerSearch::MaximoLogins);
}

TEST_F(ServerService_, ALogFileThatCannotBeWrittenEndsTheSearchWithItsError) {
  // A directory at the log's path makes opening the log file for writing fail.
  ASSERT_TRUE(QDir().mkpath(LoggerService::FileName())); // a folder where the file should be
  // The error may arrive alone or wrapped in EAggregateException from parallel probes, and each
  // wrapped error must be an EInOutError.
  try {
    Buscar(DiscoveryServers::Faixa());
    ADD_FAILURE() << "no error";
  } catch (const EInOutError &) {
  } catch (const EAggregateException &E) {
    for (const std::exception_ptr &Erro : E.Errors())
      EXPECT_THROW(std::rethrow_exception(Erro), EInOutError);
  }
}

TEST_F(ServerService_, MalformedFaixaIPIsRefusedBeforeAnyProbe) {
  // A /40 prefix exceeds IPv4's 32 bits. The range is refused with EFaixaIPInvalida before any
  // probe, so no log is written.
  Fake->SetArguments("<Log><FaixaIP>127.0.0.1/40</FaixaIP>");
  EXPECT_THROW(ServerService::GetAllNetwork(TCancelToken::Create()), EFaixaIPInvalida);
  EXPECT_TRUE(Log().isEmpty());
}

} // namespace
