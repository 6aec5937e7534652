// The installation session against real servers: the moves in the order both front ends
// make them, each refusal with its message and kind, the errors answered as values, and
// the plan's figures read from the server without changing it.
#include "Engine/SessaoInstalacao.h"
#include "Engine/Instalacao.h"
#include "Exceptions.h"
#include "Helper/Caminhos.h"
#include "Lib/UConnectionInfoClass.h"
#include "Lib/UIdentificacaoServidorClass.h"
#include "Lib/ULoginConfigSistemaHelper.h"
#include "Service/Autenticacao.h"
#include "Service/Server.h"
#include "Textos/MensagensConexao.h"
#include "support/ArquivosDeTeste.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"

#include <QDir>
#include <gtest/gtest.h>
#include <tuple>

using Fixtures::ArquivoArmazenado;
using Fixtures::PacoteArmazenado;
using TestServers::Address;

namespace {

const QString Banco = QStringLiteral("db_sessao_loja");
const QString BancoIncompativel = QStringLiteral("db_sessao_velha");
const QString CNPJ = QStringLiteral("12345678000195");

// The newest released package (5), and those the plan passes over: an older one, a
// newer deleted one and a newer unreleased one.
QList<PacoteArmazenado> Pacotes() {
  QList<PacoteArmazenado> Lista{
      PacoteArmazenado(5, 2024050101,
                       {ArquivoArmazenado("Caixa.exe", Fixtures::Bytes(3000, 1), 1024),
                        ArquivoArmazenado("Vazio.dat", QByteArray()), ArquivoArmazenado("c.txt", "c")}),
      PacoteArmazenado(2, 2023010101, {ArquivoArmazenado("Velho.exe", "velho")})};
  for (const auto &[Id, Apagado, Liberado] : {std::tuple(9, "S", "S"), std::tuple(10, "N", "N")}) {
    PacoteArmazenado Outro(Id, 2025010101 + Id,
                           {ArquivoArmazenado(QStringLiteral("Outro%1.exe").arg(Id), "x")});
    Outro.Apagado = QString::fromLatin1(Apagado);
    Outro.Liberado = QString::fromLatin1(Liberado);
    Lista << Outro;
  }
  return Lista;
}

class SessaoInstalacao : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Fixtures::BancoLoja Loja;
    Loja.Usuarios = {{7, QStringLiteral("MARIA"), QStringLiteral("Segredo")}};
    Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Loja);
    TDatabase::CreateTableLog(*TestServers::Admin(TestServers::Geral, Banco)); // counted below
    Fixtures::BancoLoja Velha; // neither a terminal row nor a live identification
    Velha.Apagado = QStringLiteral("S");
    Fixtures::CriarBancoLoja(TestServers::Geral, BancoIncompativel, Velha);
  }
  static void TearDownTestSuite() {
    TestServers::DropDatabase(TestServers::Geral, Banco);
    TestServers::DropDatabase(TestServers::Geral, BancoIncompativel);
  }
  void SetUp() override {
    Fixtures::CriarAtualizador(TestServers::Geral, Pacotes());
    Platform::TNetAdapter A;
    A.Description = "eth0";
    A.HardwareAddress = {0x02, 0xfc, 0x00, 0x00, 0x00, 0x05};
    Fake->Adapters = {A};
  }
  void TearDown() override {
    TIdentificacaoServidor::Liberar();
    TConnectionInfo::Liberar();
  }

  static TEnderecoServidor Endereco() { return TEnderecoServidor::Ler(Address(TestServers::Geral)); }
  // The session with the store database chosen, as the server step leaves it.
  static TSessaoInstalacao ComServidor(const QString &Nome = Banco) {
    const TConexaoServidor Conexao = TSessaoInstalacao::Conectar(Endereco());
    EXPECT_TRUE(Conexao.Conectou) << Conexao.Falha.toStdString();
    const auto Bancos = TSessaoInstalacao::ListarBancos(Endereco(), Conexao.Usuario, Conexao.Senha);
    const auto Escolhido = TSessaoInstalacao::EscolherBanco(Bancos.Valor(), Nome, Endereco());
    EXPECT_TRUE(Escolhido.Ok()) << Escolhido.Mensagem().toStdString();
    TSessaoInstalacao Sessao;
    Sessao.DefinirServidor(Escolhido.Valor());
    return Sessao;
  }
  static qint64 Linhas(const QString &Tabela) {
    TConnectionPtr Conn = TestServers::Admin(TestServers::Geral, Banco);
    return TDatabase::GetValue(*Conn, QStringLiteral("SELECT COUNT(*) FROM ") + Tabela).toLongLong();
  }

  FakePlatformGuard Fake;
};

class Observador : public IObservadorInstalacao {
public:
  void SetStatus(const QString &) override {}
  void AdicionarErro(const TerroInstalacao &) override {}
  void FimExecucao() override { ++Fins; }
  int Fins = 0;
};

// The moves in kapinst's order, each answer kept by its setter; the plan is what the run
// then carries out.
TEST_F(SessaoInstalacao, TheMovesInOrderLeadToThePlanAndItsRun) {
  const TConexaoServidor Conexao = TSessaoInstalacao::Conectar(Endereco());
  ASSERT_TRUE(Conexao.Conectou);
  const TResultadoSessao<TServidores> Bancos =
      TSessaoInstalacao::ListarBancos(Endereco(), Conexao.Usuario, Conexao.Senha);
  ASSERT_TRUE(Bancos.Ok());
  const TResultadoSessao<TServidor> Escolhido =
      TSessaoInstalacao::EscolherBanco(Bancos.Valor(), Banco.toUpper(), Endereco());
  ASSERT_TRUE(Escolhido.Ok());
  EXPECT_EQ(Escolhido.Valor().Database, Banco);
  EXPECT_EQ(Escolhido.Valor().Filial.CNPJ, CNPJ);
  const TResultadoSessao<TServidor> Valido = TSessaoInstalacao::ValidarServidor(Escolhido.Valor());
  ASSERT_TRUE(Valido.Ok()) << Valido.Mensagem().toStdString();

  TSessaoInstalacao Sessao;
  Sessao.DefinirServidor(Valido.Valor());
  TIdentificacao Identificacao;
  Identificacao.Codigo = QStringLiteral("7");
  Identificacao.Senha = QStringLiteral("Segredo");
  const TResultadoSessao<TIdentificado> Identificado = Sessao.Identificar(Identificacao);
  ASSERT_TRUE(Identificado.Ok());
  Sessao.DefinirUsuario(Identificado.Valor().Usuario);
  EXPECT_EQ(Sessao.Usuario(), (TUsuario{7, QStringLiteral("MARIA"), QStringLiteral("Segredo"), false}));

  const QString Raiz = Fake.Root() + QStringLiteral("raiz/");
  ASSERT_TRUE(QDir().mkpath(Raiz));
  const QString Desktop = Fake.Root() + QStringLiteral("Desktop/");
  Sessao.DefinirAtalhos(TAtalhos::Todos());
  Sessao.DefinirLocal(TLocalInstalacao::DaRaiz(Raiz));
  Sessao.DefinirDesktop(Desktop);
  const TParametrosInstalacao P = Sessao.Parametros();
  EXPECT_EQ(P.Servidor, Valido.Valor());
  EXPECT_EQ(P.Usuario, Sessao.Usuario());
  EXPECT_EQ(P.Atalhos, TAtalhos::Todos());
  EXPECT_EQ(P.Local, Raiz);
  EXPECT_EQ(P.Desktop, PastaAbsoluta(Desktop)); // as a folder given on the command line

  const TResultadoSessao<TPlanoInstalacao> Plano = Sessao.Planejar();
  ASSERT_TRUE(Plano.Ok()) << Plano.Mensagem().toStdString();
  ASSERT_TRUE(Plano.Valor().Pacote.has_value());
  EXPECT_EQ(Plano.Valor().Parametros.Local, Raiz);

  Observador Obs;
  const std::unique_ptr<TInstalacao> Run = TSessaoInstalacao::Executar(Plano.Valor(), Obs);
  EXPECT_EQ(Obs.Fins, 1);
  EXPECT_EQ(Run->Diretorios(), QStringList{Raiz + QStringLiteral("SistemaKAP_ret/")});
  EXPECT_EQ(ArquivosDeTeste::Ler(Raiz + QStringLiteral("SistemaKAP_ret/c.txt")), "c");
  EXPECT_EQ(Linhas(QStringLiteral("didizuruvi_vidaveve_log")), 1);
}

// The package the run would install, by the server's own count: the newest released and
// undeleted one, its stored files and their pieces. Planning writes nothing, and a piece
// table locked by another session does not hold it.
TEST_F(SessaoInstalacao, ThePlanCountsThePackageWithoutChangingAnything) {
  const TSessaoInstalacao Sessao = ComServidor();
  TConnectionPtr Trava = TestServers::Admin(TestServers::Geral, QStringLiteral("atualizador"));
  TDatabase::ExecuteSql(*Trava, QStringLiteral("LOCK TABLES executavel_det WRITE"));
  const TResultadoSessao<TPlanoInstalacao> Plano = Sessao.Planejar();
  Trava.reset();
  ASSERT_TRUE(Plano.Ok());
  // Caixa.exe in 3 pieces of 1024 bytes at most, the empty file in none, c.txt in one.
  EXPECT_EQ(Plano.Valor().Pacote, (TPacotePlanejado{5, 2024050101, 3, 3 + 0 + 1}));
  EXPECT_EQ(Linhas(QStringLiteral("identificacao_terminais")), 0);
  EXPECT_EQ(Linhas(QStringLiteral("didizuruvi_vidaveve_log")), 0);

  // None released: a warning, and the plan still holds the parameters.
  Fixtures::CriarAtualizador(TestServers::Geral, {PacoteArmazenado(2, 2023010101)});
  TConnectionPtr Conn = TestServers::Admin(TestServers::Geral, QStringLiteral("atualizador"));
  TDatabase::ExecuteSql(*Conn, QStringLiteral("UPDATE pacote SET liberado = 'N'"));
  const TResultadoSessao<TPlanoInstalacao> SemPacote = Sessao.Planejar();
  EXPECT_TRUE(SemPacote.Recusado());
  EXPECT_EQ(SemPacote.Tipo(), TTipoRecusa::Aviso);
  EXPECT_EQ(SemPacote.Mensagem(), ServerService::MensagemSemPacote);
  EXPECT_FALSE(SemPacote.Valor().Pacote.has_value());
  EXPECT_EQ(SemPacote.Valor().Parametros.Servidor, Sessao.Servidor());
}

// Every refusal of the flow, with the message the wizard shows and the way it shows it.
TEST_F(SessaoInstalacao, EachRefusalSaysItsMessage) {
  const TSessaoInstalacao Sessao = ComServidor();
  const auto Identificar = [&](bool SenhaDoDia, const char *Codigo, const QString &Senha) {
    TIdentificacao I;
    I.SenhaDoDia = SenhaDoDia;
    I.Codigo = QString::fromUtf8(Codigo);
    I.Senha = Senha;
    return Sessao.Identificar(I);
  };
  struct Caso {
    const char *Nome;
    TResultadoSessao<TIdentificado> Resultado;
    QString Mensagem;
  };
  const Caso Casos[] = {
      {"no code", Identificar(false, "abc", QStringLiteral("Segredo")),
       AutenticacaoService::MensagemInformeUsuario},
      {"wrong password", Identificar(false, "7", QStringLiteral("segredo")),
       AutenticacaoService::MensagemUsuarioInvalido},
      {"unknown user", Identificar(false, "99", QStringLiteral("Segredo")),
       AutenticacaoService::MensagemUsuarioInvalido},
      {"wrong password of the day", Identificar(true, "", QStringLiteral("0011223344")),
       AutenticacaoService::MensagemSenhaDoDiaInvalida},
  };
  for (const Caso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    EXPECT_TRUE(C.Resultado.Recusado());
    EXPECT_EQ(C.Resultado.Mensagem(), C.Mensagem);
    EXPECT_EQ(C.Resultado.Tipo(), TTipoRecusa::Informacao);
    EXPECT_EQ(C.Resultado.Valor().Usuario, TUsuario());
  }

  const TEnderecoServidor Geral = Endereco();
  const auto NaoEhLoja = TSessaoInstalacao::EscolherBanco({}, QStringLiteral("outra"), Geral);
  EXPECT_EQ(NaoEhLoja.Tipo(), TTipoRecusa::Erro);
  EXPECT_EQ(NaoEhLoja.Mensagem(),
            QStringLiteral("O banco de dados \"outra\" não é um banco de loja do servidor \"") +
                Geral.Texto() + QStringLiteral("\"."));

  const auto Velha = TSessaoInstalacao::ValidarServidor(ComServidor(BancoIncompativel).Servidor());
  EXPECT_EQ(Velha.Tipo(), TTipoRecusa::Aviso);
  EXPECT_EQ(Velha.Mensagem(), ServerService::MensagemVersaoIncompativel);

  const TConexaoServidor Recusada =
      TSessaoInstalacao::Conectar(TEnderecoServidor::Ler(Address(TestServers::SenhaDiferente)));
  EXPECT_TRUE(Recusada.LoginRecusado);
  EXPECT_EQ(Recusada.Falha, TMensagensConexao::CredenciaisPadraoRecusadas);
  const TConexaoServidor SemAtualizador =
      TSessaoInstalacao::Conectar(TEnderecoServidor::Ler(Address(TestServers::SemAtualizador)));
  EXPECT_FALSE(SemAtualizador.LoginRecusado);
  EXPECT_TRUE(SemAtualizador.Falha.startsWith(QStringLiteral("1049: ")))
      << SemAtualizador.Falha.toStdString();
}

// The password of the day: the tax number and the server's date come back with the
// answer, refused or not, so that the next attempt does not ask the server again.
TEST_F(SessaoInstalacao, ThePasswordOfTheDayKeepsWhatItLookedUp) {
  TSessaoInstalacao Sessao = ComServidor();
  TIdentificacao I;
  I.SenhaDoDia = true;
  I.Senha = QStringLiteral("errada");
  const TResultadoSessao<TIdentificado> Primeira = Sessao.Identificar(I);
  ASSERT_TRUE(Primeira.Recusado());
  EXPECT_EQ(Primeira.Valor().CNPJ, CNPJ);
  EXPECT_EQ(Primeira.Valor().DataServidor.time(), QTime(0, 0));

  // With what was found, a server that is gone is not asked.
  TServidor Morto = Sessao.Servidor();
  Morto.IP = TestServers::Net() + QStringLiteral(".250");
  Sessao.DefinirServidor(Morto);
  I.CNPJ = Primeira.Valor().CNPJ;
  I.DataServidor = Primeira.Valor().DataServidor;
  I.Senha = QStringLiteral(" ") + TLoginConfigSistemaHelper::GerarSenhaDigitada(CNPJ, I.DataServidor.date());
  const TResultadoSessao<TIdentificado> Segunda = Sessao.Identificar(I);
  ASSERT_TRUE(Segunda.Ok()) << Segunda.Mensagem().toStdString();
  EXPECT_EQ(Segunda.Valor().Usuario, TUsuario()); // the maker's team stays anonymous
}

// A move never raises: the error comes back as its answer, for the caller to raise on
// its own thread, with what the move knew before it.
TEST_F(SessaoInstalacao, ErrorsAreAnsweredNotRaised) {
  TSessaoInstalacao Sessao = ComServidor();
  TServidor SemBanco = Sessao.Servidor();
  SemBanco.Database = QStringLiteral("db_sessao_nao_existe");
  Sessao.DefinirServidor(SemBanco);
  TIdentificacao I;
  I.Codigo = QStringLiteral("7");
  const TResultadoSessao<TIdentificado> Identificado = Sessao.Identificar(I);
  ASSERT_TRUE(Identificado.Falhou());
  EXPECT_THROW(Identificado.LancarErro(), EDAError);

  TServidor Recusado = SemBanco;
  Recusado.IP = Address(TestServers::SenhaDiferente);
  const TResultadoSessao<TServidor> Valido = TSessaoInstalacao::ValidarServidor(Recusado);
  ASSERT_TRUE(Valido.Falhou());
  EXPECT_EQ(Valido.Valor(), Recusado);
  Sessao.DefinirServidor(Recusado);
  const TResultadoSessao<TPlanoInstalacao> Plano = Sessao.Planejar();
  ASSERT_TRUE(Plano.Falhou());
  EXPECT_THROW(Plano.LancarErro(), EDAError);
  EXPECT_EQ(Plano.Valor().Parametros.Servidor, Recusado);
}

} // namespace
