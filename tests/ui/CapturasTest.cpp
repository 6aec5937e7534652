// Pictures of every view in its characteristic states, for people to look at. They
// are written only when KAP_CAPTURAS_DIR names a folder (scripts/screenshots).
#include "Dialogos/LoginServidor.h"
#include "Dialogos/SistemaOperacionalObsoleto.h"
#include "Dialogos/UMensagemPerdaConexaoServidorLib.h"
#include "Helper/SOVersao.h"
#include "View/Etapa/Autenticacao.h"
#include "View/Etapa/Conclusao.h"
#include "View/Etapa/Configuracao.h"
#include "View/Etapa/InfoAdicional.h"
#include "View/Etapa/Inicial.h"
#include "View/Etapa/SelTipoUsuario.h"
#include "View/Etapa/ServidoresAutomatico.h"
#include "View/Etapa/ServidoresAvancado.h"
#include "View/Propagandas.h"
#include "support/DiscoveryServers.h"
#ifndef _WIN32
#include "posix/Spawn.h"
#include "support/Demonstracao.h"
#endif
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"
#include "ui/Apoio/Janela.h"
#include "ui/Apoio/Modal.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// An empty value makes SetUp skip every test of the fixture.
QString Pasta() { return qEnvironmentVariable("KAP_CAPTURAS_DIR"); }

class Capturas : public ::testing::Test {
protected:
  void SetUp() override {
    if (Pasta().isEmpty())
      GTEST_SKIP() << "KAP_CAPTURAS_DIR not set";
    QDir().mkpath(Pasta());
  }
  // Grabs the widget into Pasta as Nome.png. Processar false leaves pending events unprocessed,
  // which the searching picture and the picture taken inside a signal handler need.
  static void Salvar(QWidget &W, const QString &Nome, bool Processar = true) {
    if (Processar)
      TJanelaTeste::ProcessarEventos();
    // The number is the text before the first hyphen, "19" for "19-execucao-figuras". The static
    // set spans every test in the process, so a number reused anywhere fails.
    static QSet<QString> Numeros; // each picture has a number of its own
    const QString Numero = Nome.section(QLatin1Char('-'), 0, 0);
    EXPECT_FALSE(Numeros.contains(Numero)) << "two pictures numbered " << Numero.toStdString();
    Numeros.insert(Numero);
    const QString Arquivo = Pasta() + QLatin1Char('/') + Nome + QStringLiteral(".png");
    EXPECT_TRUE(W.grab().save(Arquivo)) << Arquivo.toStdString();
  }
};

// A terminal of one network adapter (its address ends in Ultimo) and one drive under
// Raiz with the system's folder on it; the drive's root, with separator.
QString TerminalDeUmDisco(FakePlatformGuard &Fake, const QString &Raiz, unsigned char Ultimo) {
  // Callers differ only in the hardware address's last byte (0x03, 0x20), so each terminal has its
  // own address.
  Platform::TNetAdapter A;
  A.Description = "eth0";
  A.HardwareAddress = {0x02, 0xfc, 0x00, 0x00, 0x00, Ultimo};
  Fake->Adapters = {A};
  // The drive is the folder "disco/" under Raiz, with SistemaKAP created inside it before it is
  // listed as the only drive.
  const QString Disco = Raiz + "disco/";
  EXPECT_TRUE(QDir().mkpath(Disco + "SistemaKAP"));
  Fake->Drives = {Disco.toStdString()};
  return Disco;
}
TServidor ServidorExemplo() {
  TServidor S;
  S.IP = QStringLiteral("192.168.0.10");
  S.Database = QStringLiteral("loja_centro");
  S.Tipo = TTipoServidor::tsLoja;
  S.Filial = {1, QStringLiteral("LOJA CENTRO"), QStringLiteral("12345678000199")};
  return S;
}
// The user-type step for ServidorExemplo, reached by a rewind from the initial view.
void IrParaTipoUsuario(TJanelaTeste &J) {
  // The same walk as the authentication tests' Abrir: choose a mode if none, set the server, and
  // rewind to the server step so the user-type view is shown.
  if (auto *Inicial = J.View<TViewEtapaInicial>();
      Inicial && Inicial->ModoInstalacao() == TModoInstalacao::miIndefinido)
    Inicial->LabelAvancadoClick();
  J.Alterar([&](TDadosAssistente &D) { D.Sessao.DefinirServidor(ServidorExemplo()); });
  J->Retornar(TEtapaInstalacao::eiEtapa1_Servidores);
  TJanelaTeste::ProcessarEventos();
}
// From the initial view to the run step, on the first drive, with the server and user
// set: the options step is left as the user leaves it.
void IrParaExecucao(TJanelaTeste &J) {
  J.View<TViewEtapaInicial>()->LabelAvancadoClick();
  // Rewinding to authentication goes on to the options view, keeping the server and user the
  // caller set through Alterar.
  J->Retornar(TEtapaInstalacao::eiEtapa3_Autenticacao);
  TJanelaTeste::ProcessarEventos();
  auto *Opcoes = J.View<TViewEtapaInfoAdicional>();
  ASSERT_NE(Opcoes, nullptr);
  // Emitting activated acts as the user picking the first drive; setCurrentIndex would not emit
  // this signal.
  emit Opcoes->ComboLocal->activated(0);
  J->ButtonProximo->click();
  TJanelaTeste::ProcessarEventos();
}
} // namespace

TEST_F(Capturas, Inicial) {
  TJanelaTeste J;
  Salvar(*J, QStringLiteral("01-inicial"));
  J.View<TViewEtapaInicial>()->LabelAutomaticoClick();
  Salvar(*J, QStringLiteral("02-inicial-automatico"));
}

// The run step with its figure line, on a real run against a test server. The picture
// is taken at the first figure, shown as a copy a good way into a large package.
TEST_F(Capturas, Execucao) {
  FakePlatformGuard Fake;
  const QString Disco = TerminalDeUmDisco(Fake, Fake.Root(), 0x03);
  const QString Banco = QStringLiteral("ui_capt_loja");
  Fixtures::CriarBancoLoja(TestServers::Geral, Banco);
  Fixtures::CriarAtualizador(
      TestServers::Geral,
      {Fixtures::PacoteArmazenado(4, 77, {Fixtures::ArquivoArmazenado("SistemaKap.exe", "programa")})});

  TJanelaTeste J;
  J.Alterar([&](TDadosAssistente &D) {
    TServidor Escolhido = ServidorExemplo();
    Escolhido.IP = TestServers::Address(TestServers::Geral);
    Escolhido.Database = Banco;
    Escolhido.Usuario = QStringLiteral("root");
    Escolhido.Senha = TestServers::RootPassword(TestServers::Geral);
    D.Sessao.DefinirServidor(Escolhido);
    D.Sessao.DefinirUsuario({12, QStringLiteral("MARIA SOUZA"), QString(), false});
  });
  IrParaExecucao(J);
  ASSERT_FALSE(HasFatalFailure());
  auto *V = J.View<TViewEtapaConfiguracao>();
  ASSERT_NE(V, nullptr);

  bool Salva = false;
  // Saves once, on the first figures text starting with "Partes". Processar is false because the
  // picture is taken inside the signal handler.
  QObject::connect(V, &TViewEtapaConfiguracao::FigurasAlteradas, V, [&](const QString &Texto) {
    if (Salva || !Texto.startsWith(QStringLiteral("Partes")))
      return;
    Salva = true;
    constexpr qint64 Mib = 1024 * 1024;
    // The last value is 97 * 1048576 + 524288 = 102236160 bytes, 97.5 MiB.
    V->SetProgresso({TFaseProgresso::Download, 97, 256, 97 * Mib + Mib / 2});
    Salvar(*J, QStringLiteral("19-execucao-figuras"), false);
  });
  // Processes events in 20 ms slices until the conclusion or two minutes; what the test checks
  // afterwards is that the picture was taken.
  QDeadlineTimer Limite(std::chrono::minutes(2));
  while (J->Assistente().Etapa() != TEtapaInstalacao::eiEtapa6_Feedback && !Limite.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(Salva);
}

TEST_F(Capturas, Conclusao) {
  TJanelaTeste J;
  J.Alterar([&](TDadosAssistente &D) {
    D.Sessao.DefinirServidor(ServidorExemplo());
    D.Sessao.DefinirUsuario({12, QStringLiteral("MARIA SOUZA"), QString(), false});
    D.Sessao.DefinirAtalhos({TTipoTerminal::ttBalcao, TTipoTerminal::ttRetaguarda});
  });
  // The second Alterar replaces the shortcut set, so only ttCaixa remains.
  J.Alterar([&](TDadosAssistente &D) { D.Sessao.DefinirAtalhos({TTipoTerminal::ttCaixa}); });
  J.IrParaConclusao();
  Salvar(*J, QStringLiteral("21-conclusao-caixa"));
  const TErrosInstalacao Falhas = {
      {QStringLiteral("Não foi possível registrar a biblioteca grFingerX.dll"),
       QStringLiteral("O registro da biblioteca do leitor biométrico falhou. Registre-a manualmente."),
       QStringLiteral("https://ajuda.tolvkap.com.br/artigos/1041")},
      {QStringLiteral("Não foi possível instalar as fontes ORATOR"),
       QStringLiteral("As fontes usadas na impressão de comprovantes não foram instaladas."),
       QStringLiteral("https://ajuda.tolvkap.com.br/artigos/1043")},
      {QStringLiteral("Atalho não criado"), QStringLiteral("O atalho da Retaguarda não foi criado."),
       QString()}};
  J.Alterar([&](TDadosAssistente &D) { D.Erros = Falhas; });
  // Shows the conclusion again, now with the three failures set just before.
  J.IrParaConclusao();
  Salvar(*J, QStringLiteral("22-conclusao-falhas"));
  // Opens the list of failures over the conclusion for the next picture.
  J->MostrarErros();
  Salvar(*J, QStringLiteral("23-lista-de-falhas"));
}

#ifndef _WIN32
// The success conclusion at the end of a real installation of the demo's package: its
// libraries copied and registered by Wine in a prefix of the test's own, its files,
// configuration and shortcuts in the test's folders.
TEST_F(Capturas, ConclusaoDaDemonstracao) {
  if (Platform::FindProgram("wine").empty())
    GTEST_SKIP() << "needs Wine (scripts/setup installs it)";
  QTemporaryDir Pasta;
  ASSERT_TRUE(Pasta.isValid());
  const QString Prefixo = Pasta.path() + "/wine";
  // Before the platform first decides whose prefix it works in.
  qputenv("WINEPREFIX", Prefixo.toUtf8());
  Demonstracao::Carregar(TestServers::Geral);
  // Fatal assertions inside a helper return only from the helper, so the test checks for them here
  // and stops.
  if (HasFatalFailure())
    return;
  FakePlatformGuard Fake;
  Fake->InstalacaoReal = true;
  const QString Disco = TerminalDeUmDisco(Fake, Pasta.path() + "/", 0x20);

  TJanelaTeste J;
  J.Alterar([&](TDadosAssistente &D) {
    TServidor Escolhido = D.Sessao.Servidor();
    Escolhido.IP = TestServers::Address(TestServers::Geral);
    Escolhido.Database = Demonstracao::Banco;
    Escolhido.Usuario = QStringLiteral("root");
    Escolhido.Senha = TestServers::RootPassword(TestServers::Geral);
    Escolhido.Tipo = TTipoServidor::tsLoja;
    Escolhido.Filial = {1, QStringLiteral("LOJA DEMONSTRAÇÃO"), QStringLiteral("12345678000195")};
    D.Sessao.DefinirServidor(Escolhido);
    D.Sessao.DefinirUsuario({Demonstracao::Usuario, QStringLiteral("DEMONSTRAÇÃO"), QString(), false});
  });
  IrParaExecucao(J);
  ASSERT_FALSE(HasFatalFailure());
  // Wine makes the prefix first: far less than the test's limit.
  QDeadlineTimer Limite(std::chrono::minutes(3));
  while (J->Assistente().Etapa() != TEtapaInstalacao::eiEtapa6_Feedback && !Limite.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Fails before the picture if the installation did not reach the conclusion.
  ASSERT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa6_Feedback);
  EXPECT_EQ(J->Assistente().Erros(), TErrosInstalacao());
  Salvar(*J, QStringLiteral("20-conclusao-sucesso"));
  // Ends the Wine server left running for the test's prefix before the temporary folder is
  // removed.
  QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});
}
#endif

TEST_F(Capturas, Propagandas) {
  TViewPropagandas V;
  V.resize(620, 190);
  V.show();
  Salvar(V, QStringLiteral("30-propaganda-1"));
  // Calling the timer slot directly shows the second advert without waiting for the timer.
  V.TimerPropagandaTimer();
  V.ButtonPauseClick();
  Salvar(V, QStringLiteral("31-propaganda-2-pausada"));
}

TEST_F(Capturas, SistemaOperacionalObsoleto) {
  TViewSistemaOperacionalObsoleto V;
  V.DefinirMensagem(TSOVersaoHelper::MontarMensagemObsoleto(QStringLiteral("Windows Vista")));
  V.show();
  Salvar(V, QStringLiteral("40-sistema-obsoleto"));
}

TEST_F(Capturas, LoginServidor) {
  TViewLoginServidor D;
  D.SetServidor(QStringLiteral("192.168.0.10"));
  D.edtSenha->setText(QStringLiteral("segredo"));
  D.show();
  Salvar(D, QStringLiteral("42-login-servidor"));
}

TEST_F(Capturas, ServidoresAutomatico) {
  DiscoveryServers::Preparar();
  // The first range holds the prepared discovery servers. The second, a /32 of a single address,
  // is the one for which ComServidores is false and the "nenhum" picture is taken.
  for (const QString &Faixa : {DiscoveryServers::Faixa(), TestServers::Net() + QStringLiteral(".200/32")}) {
    FakePlatformGuard Fake;
    Fake->SetArguments(("<FaixaIP>" + Faixa + "</FaixaIP>").toStdString());
    TJanelaTeste J;
    J.View<TViewEtapaInicial>()->LabelAutomaticoClick();
    J->ButtonProximo->click();
    TJanelaTeste::ProcessarEventos();
    auto *V = J.View<TViewEtapaServidoresAutomatico>();
    ASSERT_NE(V, nullptr);
    const bool ComServidores = Faixa == DiscoveryServers::Faixa();
    if (ComServidores) {
      V->TimerPesquisarTimer(); // the result waits for the events processed below
      Salvar(*J, QStringLiteral("10-automatico-buscando"), false);
    }
    // Waits, up to Aguardar's default of 20 s, until the search page is gone and no search is
    // running.
    ASSERT_TRUE(Aguardar([V] { return !V->PaginaPesquisaAtiva() && !V->Pesquisando(); }));
    Salvar(*J, ComServidores ? QStringLiteral("11-automatico-encontrados")
                             : QStringLiteral("12-automatico-nenhum"));
  }
}

TEST_F(Capturas, ServidoresAvancado) {
  DiscoveryServers::Preparar();
  FakePlatformGuard Fake;
  TJanelaTeste J;
  J.View<TViewEtapaInicial>()->LabelAvancadoClick();
  J->ButtonProximo->click();
  TJanelaTeste::ProcessarEventos();
  auto *V = J.View<TViewEtapaServidoresAvancado>();
  ASSERT_NE(V, nullptr);
  Salvar(*J, QStringLiteral("13-manual"));
  // Queues a no for the next confirmation, so a question raised by the searches below is answered
  // instead of blocking.
  J.Mensagens().Responder({false});
  V->EditHost->setText(TestServers::Address(TestServers::SenhaDiferente));
  V->ButtonPesquisar->click();
  Salvar(*J, QStringLiteral("14-manual-nao-encontrado"));
  V->EditHost->setText(TestServers::Address(TestServers::DoisBancos));
  V->ButtonPesquisar->click();
  Salvar(*J, QStringLiteral("15-manual-encontrados"));
}

TEST_F(Capturas, Identificacao) {
  TJanelaTeste J;
  IrParaTipoUsuario(J);
  Salvar(*J, QStringLiteral("16-tipo-usuario"));
  J->ButtonProximo->click();
  TJanelaTeste::ProcessarEventos();
  // The fields are filled only when the authentication view is shown; the picture is taken either
  // way.
  if (auto *A = J.View<TViewEtapaAutenticacao>()) {
    A->EditUsuario->setText(QStringLiteral("12"));
    A->EditSenha->setText(QStringLiteral("segredo"));
  }
  Salvar(*J, QStringLiteral("17-autenticacao-usuario"));
  J->ButtonAnterior->click();
  TJanelaTeste::ProcessarEventos();
  // Button 1 chooses the password of the day, so the next picture shows that layout.
  if (auto *S = J.View<TViewEtapaSelTipoUsuario>())
    S->GrupoTipoUsuario->button(1)->click();
  J->ButtonProximo->click();
  TJanelaTeste::ProcessarEventos();
  Salvar(*J, QStringLiteral("18-autenticacao-senha-do-dia"));
}

TEST_F(Capturas, MensagemPerdaConexao) {
  FakePlatformGuard Fake;
  TGlobalConnection Conexao;
  TFMensagemPerdaConexaoServidorLib D(nullptr, Conexao);
  D.show();
  // Calling Tique directly advances the dialog once before the picture.
  D.Tique();
  Salvar(D, QStringLiteral("41-perda-conexao"));
}
