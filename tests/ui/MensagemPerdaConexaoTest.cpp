// The lost-connection dialog under the offscreen platform: layout, colours from
// sistema_kap.ini, the countdown with a short clock, attempts on a worker, and the
// reconnection routine that shows it only inside the retail programs.
#include "Dialogos/UMensagemPerdaConexaoServidorLib.h"
#include "Lib/UDao.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"
#include "support/ConfiguracaoRetaguarda.h"
#include "support/FakePlatform.h"
#include "support/Listeners.h"
#include "support/TestServers.h"
#include "ui/Apoio/Modal.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace ConfiguracaoRetaguarda;
using TDialogo = TFMensagemPerdaConexaoServidorLib;

// Parameters for the general test server as root with its password, so a connection with them
// succeeds.
IConnectionParamPtr Vivo() {
  return TConnectionParam::Get(TestServers::Address(TestServers::Geral), QString(), QStringLiteral("root"),
                               TestServers::RootPassword(TestServers::Geral));
}
QString EnderecoMorto() { return TestServers::Net() + QStringLiteral(".250"); } // nothing listens there
// Parameters for an address where nothing answers, with a wrong password.
IConnectionParamPtr Morto() {
  return TConnectionParam::Get(EnderecoMorto(), QString(), QStringLiteral("root"), QStringLiteral("x"), 2);
}

// Finds a child by object name; null when none has that name and type.
template <typename T> T *Filho(QWidget *Pai, const char *Nome) {
  return Pai->findChild<T *>(QLatin1String(Nome));
}

class MensagemPerdaConexao : public ::testing::Test {
protected:
  // The data access log is redirected under the fake executable folder, where ContarNoLog reads
  // it.
  void SetUp() override {
    RedirecionarLogAcessoDados(Fake.ExeDir());
    // The count interval is saved for TearDown, then made an hour long so the timer never ticks by
    // itself and the tests call Tique.
    FIntervalo = TDialogo::IntervaloContagem();
    TDialogo::SetIntervaloContagem(3600 * 1000); // the test drives the count itself
  }
  // The interval and the presenter are shared state, so they are put back to keep one test from
  // leaking into the next.
  void TearDown() override {
    TDialogo::SetIntervaloContagem(FIntervalo);
    TDao::SetApresentadorPerdaConexao(nullptr);
  }
  // The background colour of a widget's palette.
  static QColor Fundo(QWidget *W) { return W->palette().color(QPalette::Window); }

  FakePlatformGuard Fake;
  int FIntervalo = 1000;
};

TEST_F(MensagemPerdaConexao, LayoutAndTexts) {
  // Each dialog gets the data access log and a connection that cannot reach its server.
  TGlobalConnection Conexao(Morto());
  TDialogo D(LogAcessoDados(), Conexao);
  D.show();
  // A fixed 678 by 310 frameless window.
  EXPECT_EQ(D.size(), QSize(678, 310));
  EXPECT_TRUE(D.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(Fundo(&D), QColor(0xDA, 0xDA, 0xDC));
  EXPECT_EQ(D.font().pixelSize(), 11);
  EXPECT_EQ(Filho<QLabel>(&D, "LabelTitulo")->text(),
            QStringLiteral("Ops! Parece que o sistema perdeu a conexão com o banco de dados. "));
  EXPECT_TRUE(Filho<QLabel>(&D, "LabelTitulo")->font().bold());
  EXPECT_EQ(Filho<QLabel>(&D, "LabelTentativa")->text(),
            QStringLiteral("Uma nova tentativa de conexão será realizada em"));
  EXPECT_EQ(Filho<QLabel>(&D, "LabelSegundos")->text(), QStringLiteral("15 segundos"));
  EXPECT_EQ(Filho<QLabel>(&D, "LabelReconectar")->text(), QStringLiteral("Tentar reconectar agora!"));
  EXPECT_EQ(Filho<QPushButton>(&D, "ButtonCancelar")->text(), QStringLiteral("Cancelar"));
  EXPECT_TRUE(Filho<QLabel>(&D, "LabelLink")->text().contains(QStringLiteral("Clique aqui")));
  EXPECT_FALSE(Filho<QWidget>(&D, "PanelAguarde")->isVisible());
  EXPECT_EQ(Filho<QLabel>(&D, "LabelAguarde")->text(),
            QStringLiteral("Realizando tentativa de conexão. Aguarde..."));
  EXPECT_EQ(D.SegundosRestantes(), 15);
}

TEST_F(MensagemPerdaConexao, ThemeAndHoverColours) {
  // The 'cor' key of the 'venda' section: missing and "0" both give the default purple, while a
  // decimal or $-hex number is read with red in its low byte, so 15761424, which is F08010, gives
  // red 10, green 80, blue F0.
  const struct {
    const char *Cor; // nullptr: key missing
    QColor Tema;
    QColor Hover;
  } Casos[] = {
      {nullptr, QColor(0x67, 0x24, 0x98), QColor(0x76, 0x2B, 0xAE)},
      {"0", QColor(0x67, 0x24, 0x98), QColor(0x76, 0x2B, 0xAE)},
      {"15761424", QColor(0x10, 0x80, 0xF0), QColor(0x00, 0x62, 0xD2)}, // colour number $F08010
      {"$00FFFFFF", QColor(0xFF, 0xFF, 0xFF), QColor(0xE1, 0xE1, 0xE1)},
      {"1", QColor(0x01, 0x00, 0x00), QColor(0x00, 0x00, 0x00)},
  };
  TGlobalConnection Conexao(Morto());
  for (const auto &C : Casos) {
    // The file is removed before each case, so the case without the key has no file at all.
    QFile::remove(Fake.ExeDir() + QStringLiteral("sistema_kap.ini"));
    if (C.Cor)
      GravarSistemaKap(Fake.ExeDir(), QStringLiteral("venda"), QStringLiteral("cor"), QLatin1String(C.Cor));
    TDialogo D(LogAcessoDados(), Conexao);
    D.show();
    QLabel *Reconectar = Filho<QLabel>(&D, "LabelReconectar");
    EXPECT_EQ(Fundo(Filho<QLabel>(&D, "LabelTitulo")), C.Tema) << (C.Cor ? C.Cor : "(none)");
    EXPECT_EQ(Filho<QLabel>(&D, "LabelSegundos")->palette().color(QPalette::WindowText), C.Tema);
    EXPECT_EQ(Fundo(Reconectar), C.Tema);
    EXPECT_EQ(Reconectar->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Entering the reconnect label switches its background to the hover colour; leaving it
    // restores the theme colour.
    QEnterEvent Entrar(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(Reconectar, &Entrar);
    EXPECT_EQ(Fundo(Reconectar), C.Hover) << (C.Cor ? C.Cor : "(none)");
    QEvent Sair(QEvent::Leave);
    QApplication::sendEvent(Reconectar, &Sair);
    EXPECT_EQ(Fundo(Reconectar), C.Tema);
  }
}

TEST_F(MensagemPerdaConexao, CountdownThenAFailedAttemptStartsOver) {
  TGlobalConnection Conexao(Morto());
  TDialogo D(LogAcessoDados(), Conexao);
  D.show();
  QLabel *Segundos = Filho<QLabel>(&D, "LabelSegundos");
  // Each Tique takes one second off: 14 down to 2 use the plural 'segundos', 1 the singular
  // 'segundo'.
  for (int Esperado = 14; Esperado >= 2; --Esperado) {
    D.Tique();
    EXPECT_EQ(Segundos->text(), QString::number(Esperado) + QStringLiteral(" segundos"));
  }
  D.Tique();
  EXPECT_EQ(Segundos->text(), QStringLiteral("1 segundo"));
  EXPECT_EQ(ContarNoLog(QStringLiteral("CLASSE DE EXCE")), 0);
  D.Tique(); // 0: the automatic attempt, against a server that is away
  // The failed attempt writes exactly one exception line to the log.
  EXPECT_EQ(ContarNoLog(QStringLiteral("CLASSE DE EXCE")), 1);
  // After the failure the count is back at 15, the waiting panel hidden and the countdown timer
  // still running.
  EXPECT_EQ(D.SegundosRestantes(), 15);
  EXPECT_EQ(Segundos->text(), QStringLiteral("15 segundos"));
  EXPECT_TRUE(Segundos->isVisible());
  EXPECT_TRUE(Filho<QWidget>(&D, "PanelMensagem")->isVisible());
  EXPECT_FALSE(Filho<QWidget>(&D, "PanelAguarde")->isVisible());
  EXPECT_EQ(Filho<QLabel>(&D, "LabelTentativa")->text(),
            QStringLiteral("Uma nova tentativa de conexão será realizada em"));
  EXPECT_FALSE(Filho<QLabel>(&D, "LabelTentativa")->font().bold());
  EXPECT_TRUE(D.isVisible());
  EXPECT_TRUE(D.findChild<QTimer *>(QStringLiteral("TimerContagem"))->isActive());
}

TEST_F(MensagemPerdaConexao, ShortClockRepeatsTheCycleUntilCancelled) {
  // A 1 ms interval lets the real timer drive the countdown, so two logged failures show that the
  // cycle starts over by itself.
  TDialogo::SetIntervaloContagem(1);
  TGlobalConnection Conexao(Morto());
  TDialogo D(LogAcessoDados(), Conexao);
  D.show();
  ASSERT_TRUE(Aguardar([] { return ContarNoLog(QStringLiteral("CLASSE DE EXCE")) >= 2; }));
  // Cancel closes the dialog as rejected.
  QTest::mouseClick(Filho<QPushButton>(&D, "ButtonCancelar"), Qt::LeftButton);
  EXPECT_FALSE(D.isVisible());
  EXPECT_EQ(D.result(), QDialog::Rejected);
}

TEST_F(MensagemPerdaConexao, WaitingLayoutWhileTheWorkerConnects) {
  // A listener on the dead address that accepts and never answers, so the attempt hangs until
  // Liberar.
  TTestServidorMudo Mudo(EnderecoMorto());
  ASSERT_TRUE(Mudo.Ouvindo());
  TGlobalConnection Conexao(Morto());
  TDialogo D(LogAcessoDados(), Conexao);
  D.show();
  bool Visto = false;
  QTimer Olhar;
  // Polled every 5 ms from the event loop; that it fires during the attempt shows the dialog keeps
  // answering while the worker connects.
  QObject::connect(&Olhar, &QTimer::timeout, [&] {
    if (Visto || !Mudo.Aceito())
      return;
    // The worker is connecting; the dialog keeps answering meanwhile.
    EXPECT_TRUE(D.TentativaEmAndamento());
    EXPECT_TRUE(Filho<QWidget>(&D, "PanelAguarde")->isVisible());
    EXPECT_FALSE(Filho<QWidget>(&D, "PanelMensagem")->isVisible());
    EXPECT_FALSE(Filho<QWidget>(&D, "ImageConexao")->isVisible());
    EXPECT_FALSE(Filho<QLabel>(&D, "LabelReconectar")->isVisible());
    EXPECT_FALSE(Filho<QLabel>(&D, "LabelSegundos")->isVisible());
    EXPECT_EQ(Filho<QLabel>(&D, "LabelTentativa")->text(),
              QStringLiteral("Evite fechar o software durante a tentativa de conexão."));
    EXPECT_TRUE(Filho<QLabel>(&D, "LabelTentativa")->font().bold());
    Visto = true;
    Mudo.Liberar(); // the handshake never comes: the attempt fails
  });
  Olhar.start(5);
  QTest::mouseClick(Filho<QLabel>(&D, "LabelReconectar"), Qt::LeftButton);
  // Waits until the layout was seen and the attempt has ended; then the reconnect label is back
  // and one failure is logged.
  ASSERT_TRUE(Aguardar([&] { return Visto && !D.TentativaEmAndamento(); }));
  EXPECT_TRUE(Filho<QLabel>(&D, "LabelReconectar")->isVisible());
  EXPECT_EQ(ContarNoLog(QStringLiteral("CLASSE DE EXCE")), 1);
}

TEST_F(MensagemPerdaConexao, WithTheServerBackReconnectNowClosesWithOk) {
  TGlobalConnection Conexao(Morto());
  TDialogo D(LogAcessoDados(), Conexao);
  D.show();
  // A first attempt against the dead server leaves the dialog open.
  D.TentarReconectar();
  EXPECT_TRUE(D.isVisible());
  Conexao.SetParam(Vivo()); // the server is back
  QTest::mouseClick(Filho<QLabel>(&D, "LabelReconectar"), Qt::LeftButton);
  // Waits, since the attempt runs on a worker and the dialog closes only when it ends.
  ASSERT_TRUE(Aguardar([&] { return !D.isVisible(); }));
  EXPECT_EQ(D.result(), QDialog::Accepted);
  EXPECT_TRUE(Conexao.Connected());
}

TEST_F(MensagemPerdaConexao, OnlyItsOwnButtonsCloseIt) {
  TGlobalConnection Conexao(Morto());
  TDialogo D(LogAcessoDados(), Conexao);
  D.show();
  // Each way of closing other than the dialog's own buttons must leave it visible.
  const struct {
    const char *Nome;
    std::function<void()> Fechar;
  } Tentativas[] = {
      {"Alt+F4 key", [&] { QTest::keyClick(&D, Qt::Key_F4, Qt::AltModifier); }},
      {"F4 key", [&] { QTest::keyClick(&D, Qt::Key_F4); }},
      {"close event",
       [&] {
         QCloseEvent Fechar;
         QApplication::sendEvent(&D, &Fechar);
       }},
      {"close()", [&] { D.close(); }},
      {"window close", [&] { D.windowHandle()->close(); }},
  };
  for (const auto &T : Tentativas) {
    T.Fechar();
    EXPECT_TRUE(D.isVisible()) << T.Nome;
    D.show(); // the next row starts from an open dialog
  }
  QTest::mouseClick(Filho<QPushButton>(&D, "ButtonCancelar"), Qt::LeftButton);
  EXPECT_FALSE(D.isVisible());
  EXPECT_EQ(D.result(), QDialog::Rejected);
}

TEST_F(MensagemPerdaConexao, RoutineShowsTheDialogOnlyInsideTheRetailPrograms) {
  // Hooks the dialog into TDao's reconnection routine; TearDown unhooks it.
  TDialogo::Instalar();
  TGlobalConnection Conexao(Vivo());
  // The wizard: no dialog, false at once, start and end in the log.
  EXPECT_FALSE(TDao::ReconectarServidorFilialComMensagem(Conexao));
  // The routine logs its start and its false return, and never sets the recovering flag.
  EXPECT_EQ(ContarNoLog(QStringLiteral("Inicio: function TDao.ReconectarServidorFilialComMensagem(")), 1);
  EXPECT_EQ(ContarNoLog(QStringLiteral("Retorno: False")), 1);
  EXPECT_EQ(ContarNoLog(QStringLiteral("RecuperandoConexao")), 0);

  // Two executable paths inside the retail programs, each with its own log folder so the counts
  // below start from zero.
  for (const char *Caminho : {"/opt/kap/SistemaKAP.exe", "/opt/Vemar/Caixa.exe"}) {
    Fake->ExePath = Caminho;
    RedirecionarLogAcessoDados(Fake.ExeDir());
    // Closes the connection so the routine has one to recover.
    Conexao.Close();
    bool RecuperandoDurante = false;
    // Notes the recovering flag while the dialog is up, then reconnects through it; the parameters
    // reach the live server, so the routine returns true.
    TRespostaModal Resposta([&](QWidget *Modal) {
      RecuperandoDurante = TDao::GetRecuperandoConexao();
      if (auto *D = qobject_cast<TDialogo *>(Modal))
        D->TentarReconectar();
    });
    EXPECT_TRUE(TDao::ReconectarServidorFilialComMensagem(Conexao)) << Caminho;
    EXPECT_TRUE(Resposta.Respondida());
    EXPECT_TRUE(RecuperandoDurante);
    EXPECT_FALSE(TDao::GetRecuperandoConexao());
    EXPECT_TRUE(Conexao.Connected());
    EXPECT_EQ(ContarNoLog(QStringLiteral("RecuperandoConexao := True")), 1);
    EXPECT_EQ(ContarNoLog(QStringLiteral("Retorno: True")), 1);
  }

  // With this path the dialog is still shown, and Cancel makes the routine return false with the
  // flag cleared.
  Fake->ExePath = "/opt/vemar/Balcao.exe";
  TRespostaModal Cancelar([](QWidget *Modal) {
    if (auto *B = Modal->findChild<QPushButton *>(QStringLiteral("ButtonCancelar")))
      B->click();
  });
  EXPECT_FALSE(TDao::ReconectarServidorFilialComMensagem(Conexao));
  EXPECT_TRUE(Cancelar.Respondida());
  EXPECT_FALSE(TDao::GetRecuperandoConexao());
}

} // namespace
