// A server that stops answering while a view waits on it (frozen with SIGSTOP, as a
// host that vanished from the network): the window goes on running its timers and
// painting, Escape and "Fechar" are answered during the wait, closing ends the wait, and
// a wait that the connection's time-out ends says so with the server's address.
#include "Engine/LocalInstalacao.h"
#include "Service/Database.h"
#include "Threading/ThreadDaJanela.h"
#include "View/Etapa/Autenticacao.h"
#include "View/Etapa/Inicial.h"
#include "View/Etapa/SelTipoUsuario.h"
#include "View/Etapa/ServidoresAvancado.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"
#include "ui/Apoio/Janela.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <thread>

using namespace TestServers;
using TTipo = TMensagensRoteirizadas::TTipo;

namespace {

const QString Banco = QStringLiteral("ui_espera_loja");

TServidor ServidorCongelavel() {
  TServidor S;
  S.IP = Address(Manual);
  S.Database = Banco;
  S.Usuario = QStringLiteral("root");
  S.Senha = RootPassword(Manual);
  S.Tipo = TTipoServidor::tsLoja;
  S.Filial = {1, QStringLiteral("LOJA TESTE"), QStringLiteral("12345678000195")};
  return S;
}

// Counts the paint events of a window's widgets.
class TContaPinturas : public QObject {
public:
  int Pinturas = 0;

protected:
  bool eventFilter(QObject *Objeto, QEvent *Evento) override {
    if (Evento->type() == QEvent::Paint)
      ++Pinturas;
    return QObject::eventFilter(Objeto, Evento);
  }
};

// Every call a view makes to a server while the user waits on it.
struct TCasoEspera {
  const char *Nome;
  // Brings the window to the call; the frozen server gets the call when Próximo is pressed.
  std::function<void(TJanelaTeste &)> Preparar;
};

void AteAAutenticacao(TJanelaTeste &J, qint32 Tipo) {
  J.View<TViewEtapaInicial>()->LabelAvancadoClick();
  J.Alterar([](TDadosAssistente &D) { D.Sessao.DefinirServidor(ServidorCongelavel()); });
  J->Retornar(TEtapaInstalacao::eiEtapa1_Servidores);
  TJanelaTeste::ProcessarEventos();
  auto *Sel = J.View<TViewEtapaSelTipoUsuario>();
  ASSERT_NE(Sel, nullptr);
  QAbstractButton *Item = Sel->GrupoTipoUsuario->button(Tipo);
  QTest::mouseClick(Item, Qt::LeftButton, {}, QPoint(8, Item->height() / 2)); // on its circle
  J.Clicar(J->ButtonProximo);
  auto *V = J.View<TViewEtapaAutenticacao>();
  ASSERT_NE(V, nullptr);
  if (Tipo == 0) {
    QTest::keyClicks(V->EditUsuario, QStringLiteral("7"));
    QTest::keyClick(V->EditUsuario, Qt::Key_Tab);
  }
  QTest::keyClicks(V->EditSenha, QStringLiteral("Segredo"));
}

const TCasoEspera Casos[] = {
    {"IdentificacaoDoUsuario", [](TJanelaTeste &J) { AteAAutenticacao(J, 0); }},
    {"SenhaDoDia", [](TJanelaTeste &J) { AteAAutenticacao(J, 1); }},
    {"ServidorInformado",
     [](TJanelaTeste &J) {
       J.View<TViewEtapaInicial>()->LabelAvancadoClick();
       J.Clicar(J->ButtonProximo);
       auto *V = J.View<TViewEtapaServidoresAvancado>();
       ASSERT_NE(V, nullptr);
       V->SetServidorSelecionado(0, ServidorCongelavel());
     }},
};

class EsperaServidor : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Fixtures::BancoLoja Loja;
    Loja.Usuarios = {{7, QStringLiteral("MARIA"), QStringLiteral("Segredo")}};
    Fixtures::CriarBancoLoja(Manual, Banco, Loja);
    Fixtures::CriarAtualizador(
        Manual,
        {Fixtures::PacoteArmazenado(1, 2, {Fixtures::ArquivoArmazenado("SistemaKap.exe", "programa")})});
  }
  void SetUp() override {
    if (!PodeControlar())
      GTEST_SKIP() << "freezing a test server needs the build machine's script";
  }
  // Presses Próximo with the server frozen; Tique runs on every tick of a timer while
  // the press is under way. The server answers again at the end, whatever happened.
  void ProximoComServidorCongelado(TJanelaTeste &J, const std::function<void(int)> &Tique) {
    int Batidas = 0;
    QTimer Relogio;
    Relogio.setInterval(20);
    QObject::connect(&Relogio, &QTimer::timeout, [&] { Tique(++Batidas); });
    Congelar(Manual);
    Congelado = true;
    Relogio.start();
    QTest::mouseClick(J->ButtonProximo, Qt::LeftButton); // returns when the press is over
    Relogio.stop();
  }
  void Descongelar() {
    if (Congelado)
      TestServers::Descongelar(Manual);
    Congelado = false;
  }
  void TearDown() override { Descongelar(); }

  FakePlatformGuard Fake;
  bool Congelado = false;
};

} // namespace

// During the wait the timer fires, the window paints, and Escape asks the closing
// question at once (answered No: the wait goes on to the server's answer).
TEST_F(EsperaServidor, AJanelaPintaRodaTimersEAtendeEscapeDuranteAEspera) {
  for (const TCasoEspera &Caso : Casos) {
    SCOPED_TRACE(Caso.Nome);
    TJanelaTeste J;
    Caso.Preparar(J);
    ASSERT_TRUE(J->ButtonProximo->isEnabled());
    const TEtapaInstalacao Antes = J->Assistente().Etapa();
    TContaPinturas Contador;
    J->installEventFilter(&Contador);
    J.Mensagens().Responder({false}); // "Quer realmente finalizar o assistente?"
    int PinturasNaEspera = 0;
    bool PerguntouNaEspera = false;
    ProximoComServidorCongelado(J, [&](int Batida) {
      if (Batida == 1) {
        J->update();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &*J, Qt::Key_Escape);
      }
      if (Batida == 3) {
        PinturasNaEspera = Contador.Pinturas;
        PerguntouNaEspera = J.Mensagens().Textos(TTipo::Confirm) ==
                            QStringList{QStringLiteral("Quer realmente finalizar o assistente?")};
        Descongelar();
      }
    });
    EXPECT_GT(PinturasNaEspera, 0);
    EXPECT_TRUE(PerguntouNaEspera);
    EXPECT_TRUE(J->isVisible());
    EXPECT_FALSE(Congelado) << "the press ended before the server answered again";
    // The server's answer then ends the press as it would have ended at once.
    J.ProcessarEventos();
    EXPECT_EQ(J.Mensagens().Textos(TTipo::Error), QStringList());
    EXPECT_EQ(J.Mensagens().Textos(TTipo::Warning), QStringList());
    if (Caso.Nome != std::string("SenhaDoDia")) // "Segredo" is no password of the day
      EXPECT_NE(J->Assistente().Etapa(), Antes);
  }
}

// "Fechar" during the wait, confirmed: the window closes and the press returns while
// the server still says nothing; nothing more is shown.
TEST_F(EsperaServidor, FecharDuranteAEsperaEncerraAEsperaSemMensagem) {
  TJanelaTeste J;
  AteAAutenticacao(J, 0);
  J.Mensagens().Responder({true});
  bool Fechou = false;
  ProximoComServidorCongelado(J, [&](int Batida) {
    if (Batida == 1)
      QTest::mouseClick(J->ButtonFechar, Qt::LeftButton);
  });
  Fechou = !J->isVisible();
  EXPECT_TRUE(Congelado);
  EXPECT_TRUE(Fechou);
  J.ProcessarEventos();
  const auto M = J.Mensagens().Mensagens();
  ASSERT_EQ(M.size(), 1);
  EXPECT_EQ(M[0].Tipo, TTipo::Confirm);
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa3_Autenticacao);
}

// Nobody lets the server go: the connection's time-out ends the wait, and the message
// names the server that did not answer.
TEST_F(EsperaServidor, OTempoLimiteDaConexaoEncerraAEsperaENomeiaOServidor) {
  // The handshake the frozen server never sends is waited for as long as the
  // connection's time-out (TConnectionParam::TimeOutPadrao).
  TJanelaTeste J;
  AteAAutenticacao(J, 0);
  ProximoComServidorCongelado(J, [](int) {});
  EXPECT_TRUE(Congelado);
  const QStringList Erros = J.Mensagens().Textos(TTipo::Error);
  ASSERT_EQ(Erros.size(), 1);
  EXPECT_TRUE(Erros[0].startsWith(
      QStringLiteral("O servidor %1 não respondeu dentro do tempo limite da conexão.").arg(Address(Manual))))
      << Erros[0].toStdString();
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa3_Autenticacao);
}

// The check that keeps such calls off the window's thread: a connection, or a walk over
// the drives, made there fails the test that made it; off it, nothing is said.
TEST(ThreadDaJanela, UmaChamadaQueBloqueiaNaThreadDaJanelaFalhaOTeste) {
  EXPECT_NONFATAL_FAILURE(
      {
        try {
          TDatabase::GetConnection(TConnectionParam::Get(Net() + QStringLiteral(".250"), QString(),
                                                         QStringLiteral("root"), QString(), 1));
        } catch (const std::exception &) {
        }
      },
      "TDatabase::GetConnection was called on the window's thread");
  EXPECT_NONFATAL_FAILURE(TLocalInstalacao::Drives(),
                          "TLocalInstalacao::Drives was called on the window's thread");
  EXPECT_TRUE(TThreadDaJanela::Atual());
  std::thread([] {
    EXPECT_FALSE(TThreadDaJanela::Atual());
    TThreadDaJanela::ExigirFora("fora da janela"); // nothing
  }).join();
}
