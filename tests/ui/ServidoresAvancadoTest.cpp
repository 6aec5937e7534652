// The manual server step and the server login dialog, against the test servers.
#include "View/Etapa/ServidoresAvancado.h"
#include "Dialogos/LoginServidor.h"
#include "Service/Server.h"
#include "Textos/MensagensConexao.h"
#include "View/Componentes/Painel.h"
#include "View/Componentes/ScrollBox.h"
#include "View/Etapa/Inicial.h"
#include "View/Etapa/SelTipoUsuario.h"
#include "View/FabricaEtapas.h"
#include "View/Frame/Servidores.h"
#include "support/DiscoveryServers.h"
#include "support/FakePlatform.h"
#include "support/TestServers.h"
#include "ui/Apoio/Janela.h"
#include "ui/Apoio/Modal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace TestServers;
using TTipo = TMensagensRoteirizadas::TTipo;

namespace {
// The exact question asked when the default credentials are refused, CRLF pairs included; the
// tests compare it whole.
const QString PerguntaCredenciais = QStringLiteral(
    "Não foi possível conectar a este servidor utilizando-se das credenciais de acesso padrão do "
    "sistema Tolv KAP.\r\n\r\nDeseja informar o usuário e senha do servidor de forma manual?");

// Every test starts on the manual step, reached through the advanced choice and Próximo from the
// initial step; J and V are rebuilt for each test.
class ServidoresAvancado : public ::testing::Test {
protected:
  // Prepares the test servers once for the suite, before any window is built.
  static void SetUpTestSuite() { DiscoveryServers::Preparar(); }

  void SetUp() override {
    J = std::make_unique<TJanelaTeste>();
    (*J).View<TViewEtapaInicial>()->LabelAvancadoClick();
    (*J)->ButtonProximo->click();
    J->ProcessarEventos();
    V = J->View<TViewEtapaServidoresAvancado>();
    ASSERT_NE(V, nullptr);
  }
  void TearDown() override { J.reset(); }

  void Pesquisar(const QString &Host) {
    V->EditHost->setText(Host);
    V->ButtonPesquisar->click();
    // Serves events after the search so that messages and step changes it queued have landed
    // before the checks.
    J->ProcessarEventos();
  }
  // Visibility relative to the step view, independent of whether the test window is on screen.
  bool Visivel(QWidget *W) const { return W->isVisibleTo(V); }
  TViewFrameServidores *Frame() const {
    const QList<QWidget *> C = V->ScrollServidores->Controls();
    return C.isEmpty() ? nullptr : qobject_cast<TViewFrameServidores *>(C.first());
  }

  FakePlatformGuard Fake;
  std::unique_ptr<TJanelaTeste> J;
  TViewEtapaServidoresAvancado *V = nullptr;
};

// Fills the login dialog and presses Conectar.
TRespostaModal Login(const QString &Usuario, const QString &Senha, QString *Servidor = nullptr) {
  // The lambda captures the credentials and the Servidor pointer by value, so it is still usable
  // after Login returns; the string pointed to must outlive the answer.
  return TRespostaModal([=](QWidget *Modal) {
    // Fails the answer unless the modal that opened is the server login dialog.
    auto *D = qobject_cast<TViewLoginServidor *>(Modal);
    ASSERT_NE(D, nullptr);
    if (Servidor)
      *Servidor = D->lblServidor->text();
    D->edtUsuario->setText(Usuario);
    D->edtSenha->setText(Senha);
    QTest::keyClick(D->edtSenha, Qt::Key_Return); // Enter in the password connects
  });
}
} // namespace

TEST(ServidoresAvancadoTextos, MensagensPorNumeroDeErro) {
  // Each case pairs an error number with the full text expected for it.
  const struct {
    qint32 Codigo;
    const char *Texto;
  } Casos[] = {
      {1049,
       "1049: Ocorreu um erro durante a conexão ao servidor. Não foi possível encontrar o banco de dados "
       "\"atualizador\"."},
      {2007, "2007: Servidor de banco de dados não diposnível."},
      // The others in Portuguese, the client library's words only as a detail, and no
      // blame on credentials (a refused login is 1045).
      {1130, "1130: O servidor não aceita conexões vindas deste computador.\r\n\r\nDetalhe técnico: Host not "
             "allowed"},
      {2013, "2013: O servidor deixou de responder e a conexão foi perdida. Verifique se o servidor de banco "
             "de dados está funcionando e tente novamente.\r\n\r\nDetalhe técnico: Host not allowed"},
      {1234, "Ocorreu um erro durante a conexão ao servidor (erro 1234).\r\n\r\nDetalhe técnico: Host not "
             "allowed"},
  };
  // Each code gets the same detail text; the expected strings are read as UTF-8 because of the
  // accented letters.
  for (const auto &C : Casos)
    EXPECT_EQ(TViewEtapaServidoresAvancado::MensagemErroConexao(C.Codigo, QStringLiteral("Host not allowed")),
              QString::fromUtf8(C.Texto));
  // No server at the address: the sentence, what to check, the number only as a detail.
  const std::pair<qint32, const char *> SemServidor[] = {
      {2003, "Não foi possível conectar ao servidor com o host informado."},
      {2005, "Servidor desconhecido."},
      {2009, "Informação de Host incorreta."}};
  // Codes 2003, 2005 and 2009 share one layout; for 2003 it is the sentence, a CRLF pair,
  // OQueVerificar, another CRLF pair and "Detalhe técnico: erro 2003: Host not allowed".
  for (const auto &[Codigo, Frase] : SemServidor)
    EXPECT_EQ(TViewEtapaServidoresAvancado::MensagemErroConexao(Codigo, QStringLiteral("Host not allowed")),
              QString::fromUtf8(Frase) + QStringLiteral("\r\n\r\n") + TMensagensConexao::OQueVerificar +
                  QStringLiteral("\r\n\r\nDetalhe técnico: erro %1: Host not allowed").arg(Codigo));
  // The database count reads in the singular for 1 and in the plural from 2.
  EXPECT_EQ(TViewEtapaServidoresAvancado::TextoQuantidade(1), QStringLiteral("1 banco de dados encontrado"));
  EXPECT_EQ(TViewEtapaServidoresAvancado::TextoQuantidade(2),
            QStringLiteral("2 bancos de dados encontrados"));
}

TEST_F(ServidoresAvancado, EntradaDoPassoComProximoDesabilitadoEAnteriorVisivel) {
  EXPECT_EQ((*J)->LabelTitulo()->text(), QStringLiteral("Passo 1 de 5 - Informe os dados do servidor"));
  EXPECT_EQ((*J)->Assistente().Modo(), TModoInstalacao::miAvancado);
  EXPECT_FALSE((*J)->ButtonProximo->isEnabled());
  EXPECT_TRUE(J->Visivel((*J)->ButtonAnterior));
  EXPECT_TRUE((*J)->ButtonAnterior->isEnabled());
  // The logo is hidden while this step is shown and comes back on the initial step.
  EXPECT_FALSE((*J)->ImageLogo()->isVisibleTo(&**J));
  EXPECT_TRUE(Visivel(V->PanelAjuda));
  EXPECT_FALSE(Visivel(V->ScrollServidores));
  EXPECT_FALSE(Visivel(V->LabelQuantidade));
  EXPECT_FALSE(Visivel(V->PanelNaoEncontrado));
  // The host field's exact position and size on the step.
  EXPECT_EQ(V->EditHost->geometry(), QRect(20, 33, 250, 21));
}

TEST_F(ServidoresAvancado, HostEmBrancoAvisaSemTentarConectar) {
  // A host of only spaces counts as blank: an info message, and the not-found panel stays hidden.
  Pesquisar(QStringLiteral("   "));
  EXPECT_EQ(J->Mensagens().Textos(TTipo::Info),
            QStringList{QStringLiteral("Informe o nome ou endereço de IP do servidor.")});
  EXPECT_FALSE(Visivel(V->PanelNaoEncontrado));
}

TEST_F(ServidoresAvancado, EnterNoHostPesquisa) {
  V->EditHost->setText(QString());
  // Return in the host field runs the search; with an empty host that gives the one info message.
  QTest::keyClick(V->EditHost, Qt::Key_Return);
  EXPECT_EQ(J->Mensagens().Textos(TTipo::Info).size(), 1);
}

// An address that cannot be one gives the invalid-host message with its reason, and no
// connection nor name lookup: the port that wraps around (4294970602) would otherwise
// have reached port 3306 of that host, and "h:abc" a lookup of "habc".
TEST_F(ServidoresAvancado, PortaImpossivelDaAMensagemDeHostIncorreto) {
  const QString Porta =
      TMensagensConexao::EnderecoInvalido(QStringLiteral("a porta deve ser um número de 1 a 65535"));
  const QString SemHost =
      TMensagensConexao::EnderecoInvalido(QStringLiteral("falta o nome ou IP do servidor"));
  // 4294970602 is 4294967296 + 3306, so it reduces to 3306 modulo 2^32; an empty port, a
  // non-number, 0 and 65536 are all refused the same way, and a missing host has its own reason.
  for (const auto &[Texto, Mensagem] :
       {std::pair{Address(DoisBancos) + ":0", Porta}, std::pair{Address(DoisBancos) + ":65536", Porta},
        std::pair{Address(DoisBancos) + ":4294970602", Porta}, std::pair{Address(DoisBancos) + ":abc", Porta},
        std::pair{Address(DoisBancos) + ":", Porta}, std::pair{QStringLiteral(":3306"), SemHost}}) {
    // Tags any failure with the address being tried.
    SCOPED_TRACE(Texto.toStdString());
    // Clears the recorded messages so each case checks only its own error.
    J->Mensagens().Limpar();
    Pesquisar(Texto);
    EXPECT_EQ(J->Mensagens().Textos(TTipo::Error), QStringList{Mensagem});
    // A refused address shows the not-found panel, with no list and Próximo disabled.
    EXPECT_TRUE(Visivel(V->PanelNaoEncontrado));
    EXPECT_FALSE(Visivel(V->ScrollServidores));
    EXPECT_FALSE((*J)->ButtonProximo->isEnabled());
  }
}

TEST_F(ServidoresAvancado, ServidorSemAtualizadorDaOErro1049) {
  // A server without the updater database gives the 1049 text with an empty detail.
  Pesquisar(Address(SemAtualizador));
  EXPECT_EQ(J->Mensagens().Textos(TTipo::Error),
            QStringList{TViewEtapaServidoresAvancado::MensagemErroConexao(1049, QString())});
  EXPECT_TRUE(Visivel(V->PanelNaoEncontrado));
  EXPECT_FALSE((*J)->ButtonProximo->isEnabled());
}

// A host that takes the connection and then answers nothing (a frozen server): the
// window goes on running its timers, "Aguarde..." shows a moving indicator, the input
// given meanwhile (a key in the host field) waits until the search, with its message,
// is over, and a close request is answered at once. The server is let go from inside
// the wait, so the test does not depend on the connection's time limit.
TEST_F(ServidoresAvancado, BuscaNaoCongelaAJanelaEAEntradaEsperaPeloFim) {
  // Freezing and thawing a test server needs outside control; without it the test is skipped.
  if (!TestServers::PodeControlar())
    GTEST_SKIP() << "freezing a test server needs the build machine's script";
  // With the database dropped, the thawed server answers with 1049 instead of a list.
  DropDatabase(Manual, "atualizador"); // the search ends with its 1049 message
  // Scripts No for the closing question the close event will raise.
  J->Mensagens().Responder({false});   // "Quer realmente finalizar o assistente?"
  V->EditHost->setText(Address(Manual));
  int Batidas = 0;
  bool VistoAguardando = false, FechadaDuranteABusca = false, PerguntouDuranteABusca = false;
  QString HostDuranteABusca;
  QTimer Relogio;
  // Ticks every 20 ms; ticks count only while the waiting label shows, that is, during the search.
  Relogio.setInterval(20);
  QObject::connect(&Relogio, &QTimer::timeout, [&] {
    if (!Visivel(V->LabelAguarde))
      return;
    ++Batidas;
    if (Batidas == 1) {
      // A progress bar whose maximum is 0 runs as a busy indicator instead of showing a
      // percentage.
      VistoAguardando = Visivel(V->IndicadorAguarde) && V->IndicadorAguarde->maximum() == 0;
      QTest::keyClick(V->EditHost, Qt::Key_X);
      QCloseEvent Fechar;
      // On the first tick the test types a key into the host field and asks the window to close;
      // the key must wait for the end of the search, while the close is answered at once.
      QApplication::sendEvent(&**J, &Fechar);
    }
    // The fifth tick comes at least four ticks after the first, when the typed key has had time to
    // apply if it were not held back.
    if (Batidas == 5) {
      HostDuranteABusca = V->EditHost->text();
      FechadaDuranteABusca = !(*J)->isVisible();
      PerguntouDuranteABusca = J->Mensagens().Textos(TTipo::Confirm) ==
                               QStringList{QStringLiteral("Quer realmente finalizar o assistente?")};
      // Thawing the server here lets the search finish without waiting for the connection's time
      // limit.
      Descongelar(Manual);
    }
  });
  Congelar(Manual);
  struct Garantia {
    // Thaws the server on any exit from the test, a fatal assertion included.
    ~Garantia() { Descongelar(Manual); }
  } Descongela;
  Relogio.start();
  V->ButtonPesquisar->click(); // returns when the search is over
  Relogio.stop();

  // At least five ticks prove the window kept running its timers during the search.
  EXPECT_GE(Batidas, 5);
  EXPECT_TRUE(VistoAguardando);
  // During the search the host field still held the address: the typed key was held back.
  EXPECT_EQ(HostDuranteABusca, Address(Manual));
  EXPECT_FALSE(FechadaDuranteABusca);
  // The closing question was asked during the search, and its No kept the window open.
  EXPECT_TRUE(PerguntouDuranteABusca);
  EXPECT_FALSE(Visivel(V->LabelAguarde));
  EXPECT_FALSE(Visivel(V->IndicadorAguarde));
  J->ProcessarEventos();
  const auto M = J->Mensagens().Mensagens();
  // The closing question comes first, then the 1049 error that ended the search.
  ASSERT_EQ(M.size(), 2);
  EXPECT_EQ(M[0].Tipo, TTipo::Confirm);
  EXPECT_EQ(M[1].Tipo, TTipo::Error);
  EXPECT_EQ(M[1].Texto, TViewEtapaServidoresAvancado::MensagemErroConexao(1049, QString()));
  EXPECT_TRUE((*J)->isVisible()); // answered No
  // The search selected the host text; the key typed meanwhile replaced it.
  EXPECT_EQ(V->EditHost->text(), QStringLiteral("x"));
}

// A double click on Próximo with a server picked shows the user-type step and stays
// there: the second click must not pass it unseen.
TEST_F(ServidoresAvancado, DuploCliqueNoProximoNaoPulaOPassoSeguinte) {
  Pesquisar(Address(DoisBancos));
  ASSERT_TRUE((*J)->ButtonProximo->isEnabled());
  // Both clicks go to Próximo; the wizard must end on the user-type step, with its own Próximo
  // usable.
  J->ClicarDuasVezes((*J)->ButtonProximo);
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiEtapa2_SelUsuario);
  EXPECT_NE(J->View<TViewEtapaSelTipoUsuario>(), nullptr);
  EXPECT_TRUE((*J)->ButtonProximo->isEnabled());
}

TEST_F(ServidoresAvancado, DoisBancosEncontradosComOPrimeiroEscolhido) {
  // With an explicit port the chosen server's IP keeps the ":3306" suffix.
  Pesquisar(Address(DoisBancos) + QStringLiteral(":3306"));
  EXPECT_EQ(J->Mensagens().Quantidade(), 0);
  EXPECT_EQ(V->LabelQuantidade->text(), QStringLiteral("2 bancos de dados encontrados"));
  EXPECT_TRUE(Visivel(V->LabelQuantidade));
  EXPECT_TRUE(Visivel(V->ScrollServidores));
  // Once a list shows, the help panel is hidden.
  EXPECT_FALSE(Visivel(V->PanelAjuda));
  ASSERT_NE(Frame(), nullptr);
  EXPECT_EQ(V->Servidor().Database, QStringLiteral("disc_loja_a"));
  EXPECT_EQ(V->Servidor().IP, Address(DoisBancos) + QStringLiteral(":3306"));
  EXPECT_TRUE((*J)->ButtonProximo->isEnabled());

  // Editing the host hides only "not found"; a new search starts from the cleared state.
  V->EditHost->setText(QStringLiteral("x"));
  EXPECT_TRUE(Visivel(V->ScrollServidores));
  // A search with an empty host clears the earlier list, the chosen server and Próximo.
  Pesquisar(QString());
  EXPECT_FALSE(Visivel(V->ScrollServidores));
  EXPECT_FALSE((*J)->ButtonProximo->isEnabled());
  EXPECT_TRUE(V->Servidor().IP.isEmpty());
}

TEST_F(ServidoresAvancado, Erro1045RespondidoNaoNaoListaNadaNemMostraErro) {
  J->Mensagens().Responder({false});
  Pesquisar(Address(SenhaDiferente));
  const auto M = J->Mensagens().Mensagens();
  ASSERT_EQ(M.size(), 1);
  EXPECT_EQ(M[0].Tipo, TTipo::Confirm);
  EXPECT_EQ(M[0].Texto, PerguntaCredenciais);
  // The credentials question defaults to No.
  EXPECT_FALSE(M[0].DefaultYes);
  // After No the step behaves as for any failed search, with no error message.
  EXPECT_TRUE(Visivel(V->PanelNaoEncontrado));
  EXPECT_TRUE(Visivel(V->PanelAjuda));
  EXPECT_FALSE(Visivel(V->ScrollServidores));
  EXPECT_FALSE((*J)->ButtonProximo->isEnabled());
}

TEST_F(ServidoresAvancado, Erro1045RespondidoSimUsaAsCredenciaisDigitadas) {
  J->Mensagens().Responder({true});
  QString ServidorDoDialogo;
  // Login scripts the answer to the next modal, so it must be set up before the search opens the
  // dialog.
  auto R = Login(QStringLiteral("root"), RootPassword(SenhaDiferente), &ServidorDoDialogo);
  Pesquisar(Address(SenhaDiferente));
  EXPECT_TRUE(R.Respondida());
  // The dialog shows the address being searched.
  EXPECT_EQ(ServidorDoDialogo, Address(SenhaDiferente));
  EXPECT_EQ(J->Mensagens().Textos(TTipo::Error), QStringList());
  EXPECT_EQ(V->LabelQuantidade->text(), QStringLiteral("1 banco de dados encontrado"));
  EXPECT_EQ(V->Servidor().Database, QStringLiteral("disc_loja_senha"));
  // The chosen server carries the credentials typed in the dialog, not the defaults.
  EXPECT_EQ(V->Servidor().Usuario, QStringLiteral("root"));
  EXPECT_EQ(V->Servidor().Senha, RootPassword(SenhaDiferente));
  EXPECT_TRUE((*J)->ButtonProximo->isEnabled());
}

TEST_F(ServidoresAvancado, ProsseguirSemServidorAvisa) {
  // With no server chosen the step refuses to go on and says why.
  EXPECT_FALSE(V->GetProsseguir());
  EXPECT_EQ(J->Mensagens().Textos(TTipo::Info),
            QStringList{QStringLiteral("Selecione um servidor para continuar.")});
}

TEST_F(ServidoresAvancado, ProximoComServidorValidoLevaOServidorAdiante) {
  Pesquisar(Address(DoisBancos));
  ASSERT_TRUE((*J)->ButtonProximo->isEnabled());
  const TServidor Escolhido = V->Servidor();
  (*J)->ButtonProximo->click();
  J->ProcessarEventos();
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiEtapa2_SelUsuario);
  // The server chosen on this step becomes the session's server.
  EXPECT_EQ((*J)->Assistente().Sessao().Servidor(), Escolhido);
}

TEST_F(ServidoresAvancado, AjudaAbreAPaginaDoIp) {
  V->LabelAjudaLinkClick();
  // The help link opens exactly one URL, recorded by the fake platform instead of opened.
  ASSERT_EQ(Fake->OpenedUrls.size(), 1u);
}

TEST_F(ServidoresAvancado, AnteriorVoltaAoInicio) {
  (*J)->ButtonAnterior->click();
  J->ProcessarEventos();
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiInicial);
  // On the initial step Anterior is hidden and the logo shows again.
  EXPECT_FALSE(J->Visivel((*J)->ButtonAnterior));
  EXPECT_TRUE((*J)->ImageLogo()->isVisibleTo(&**J));
}

namespace {
// Tests the login dialog on its own, with no window; the fixture only collects the messages it
// shows.
class LoginServidor : public ::testing::Test {
protected:
  static void SetUpTestSuite() { DiscoveryServers::Preparar(); }
  TMensagensRoteirizadas Mensagens;
};
} // namespace

TEST_F(LoginServidor, LayoutEValoresIniciais) {
  TViewLoginServidor D;
  D.SetServidor(QStringLiteral("10.0.0.1"));
  EXPECT_EQ(D.windowTitle(), QStringLiteral("Login Servidor"));
  // The dialog's fixed size, and "root" offered as the default user.
  EXPECT_EQ(D.size(), QSize(243, 170));
  EXPECT_EQ(D.lblServidor->text(), QStringLiteral("10.0.0.1"));
  EXPECT_EQ(D.edtUsuario->text(), QStringLiteral("root"));
  EXPECT_EQ(D.edtSenha->echoMode(), QLineEdit::Password);
}

TEST_F(LoginServidor, CamposVaziosAvisamEConexaoRecusadaMantemODialogo) {
  bool Aberto = false;
  TRespostaModal R([&](QWidget *Modal) {
    auto *D = qobject_cast<TViewLoginServidor *>(Modal);
    ASSERT_NE(D, nullptr);
    // Three attempts in turn: a blank user and a blank password each give a warning with no
    // connection, then a wrong password gives a connection error.
    D->edtUsuario->setText(QStringLiteral("  "));
    D->btnConectar->click();
    D->edtUsuario->setText(QStringLiteral("root"));
    D->edtSenha->setText(QStringLiteral(" "));
    D->btnConectar->click();
    D->edtSenha->setText(QStringLiteral("senha errada"));
    D->btnConectar->click();
    // After the refused connection the dialog is still open with both buttons usable.
    Aberto = D->isVisible() && D->btnConectar->isEnabled() && D->btnCancelar->isEnabled();
    // Escape cancels the dialog.
    QTest::keyClick(D->edtUsuario, Qt::Key_Escape);
  });
  const TViewLoginServidorResult Resultado = TViewLoginServidor::Execute(nullptr, Address(SenhaDiferente));
  // A cancelled dialog reports failure and an empty user.
  EXPECT_FALSE(Resultado.Sucesso);
  EXPECT_TRUE(Resultado.Usuario.isEmpty());
  EXPECT_TRUE(Aberto);
  EXPECT_EQ(Mensagens.Textos(TTipo::Warning),
            (QStringList{QStringLiteral("Digite o usuário."), QStringLiteral("Digite a senha.")}));
  const QStringList Erros = Mensagens.Textos(TTipo::Error);
  ASSERT_EQ(Erros.size(), 1);
  // The error carries the server's own refusal text.
  EXPECT_TRUE(Erros[0].contains(QStringLiteral("Access denied"))) << Erros[0].toStdString();
}

TEST_F(LoginServidor, CredenciaisCorretasDevolvemOPar) {
  // Scripts the next modal before Execute opens it.
  auto R = Login(QStringLiteral("root"), RootPassword(SenhaDiferente));
  const TViewLoginServidorResult Resultado = TViewLoginServidor::Execute(nullptr, Address(SenhaDiferente));
  EXPECT_TRUE(Resultado.Sucesso);
  EXPECT_EQ(Resultado.Usuario, QStringLiteral("root"));
  EXPECT_EQ(Resultado.Senha, RootPassword(SenhaDiferente));
}

TEST_F(ServidoresAvancado, ServidorEscolhidoEOQueAJanelaLevaEEZeradoAoReentrar) {
  Pesquisar(Address(DoisBancos));
  ASSERT_NE(Frame(), nullptr);
  // The down arrow in the frame moves the choice to the second database.
  QTest::keyClick(Frame(), Qt::Key_Down);
  EXPECT_EQ(V->Servidor().Database, QStringLiteral("disc_loja_b"));
  // The data collected from the step holds the server currently chosen.
  const TDadosEtapa Dados = TFabricaEtapas::ColherDados(*V);
  ASSERT_TRUE(Dados.Servidor.has_value());
  EXPECT_EQ(*Dados.Servidor, V->Servidor());

  (*J)->ButtonAnterior->click();
  J->ProcessarEventos();
  // Going back keeps the advanced choice on the initial step.
  ASSERT_EQ((*J).View<TViewEtapaInicial>()->ModoInstalacao(), TModoInstalacao::miAvancado); // still chosen
  (*J)->ButtonProximo->click();
  J->ProcessarEventos();
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiEtapa1_Servidores);
  // Re-entering the server step empties the session's server.
  EXPECT_TRUE(
      (*J)->Assistente().Sessao().Servidor().IP.isEmpty()); // reset whenever the server step is entered
}
