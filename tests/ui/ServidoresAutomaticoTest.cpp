// The automatic server search step, against the loopback test servers named by the
// <FaixaIP> tag of the command line.
#include "View/Etapa/ServidoresAutomatico.h"
#include "Service/Server.h"
#include "View/Componentes/ScrollBox.h"
#include "View/Etapa/Inicial.h"
#include "View/Etapa/ServidoresAvancado.h"
#include "View/Frame/Servidores.h"
#include "View/Propagandas.h"
#include "support/DiscoveryServers.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"
#include "ui/Apoio/Janela.h"
#include "ui/Apoio/Modal.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <gtest/gtest.h>

using namespace TestServers;
using TTipo = TMensagensRoteirizadas::TTipo;

namespace {
class ServidoresAutomatico : public ::testing::Test {
protected:
  static void SetUpTestSuite() { DiscoveryServers::Preparar(); }

  // Enters the automatic step with the search range Faixa.
  void Entrar(const QString &Faixa) {
    // The range is set before the window exists, so anything that reads the command line while the
    // window and its steps are built already sees this <FaixaIP> value.
    Fake->SetArguments(("<FaixaIP>" + Faixa + "</FaixaIP>").toStdString());
    J = std::make_unique<TJanelaTeste>();
    (*J).View<TViewEtapaInicial>()->LabelAutomaticoClick();
    (*J)->ButtonProximo->click();
    // Serves the events left by the click so that the switch to the server step has finished
    // before the view is looked up.
    J->ProcessarEventos();
    V = J->View<TViewEtapaServidoresAutomatico>();
    ASSERT_NE(V, nullptr);
  }
  // Drops the window explicitly, while the fake platform in Fake is still installed, so the window
  // and any search it waits for shut down against the fake.
  void TearDown() override { J.reset(); }

  bool AguardarResultado() {
    // A finished search needs both: the step has left the search page for the result page, and no
    // worker is still running.
    return Aguardar([this] { return !V->PaginaPesquisaAtiva() && !V->Pesquisando(); });
  }
  TViewFrameServidores *Frame() const {
    const QList<QWidget *> C = V->ScrollServidores->Controls();
    // Null when the scroll box holds no control or its first control is not a servers frame; the
    // tests read only the first one.
    return C.isEmpty() ? nullptr : qobject_cast<TViewFrameServidores *>(C.first());
  }
  // Waits, without serving this thread's events, until the search's worker has begun:
  // from then on every hand-over it makes waits for this thread.
  bool AguardarInicioDaBusca() const {
    // A limit of 20000 ms, after which the helper gives up and reports false.
    QDeadlineTimer Limite(20000);
    while (!V->Pesquisando()) {
      if (Limite.hasExpired())
        return false;
      // Sleeps instead of serving events, so nothing the worker posts to this thread runs yet; the
      // tests rely on that to act while a hand-over is still pending.
      QThread::msleep(1);
    }
    return true;
  }
  // Visibility is measured against the step view, not the screen, so it holds even when the test
  // window itself is never shown.
  bool Visivel(QWidget *W) const { return W->isVisibleTo(V); }
  // A one-address range (/32) at host 200 of the test network, where the tests expect the search
  // to find no server.
  QString SemServidor() const { return Net() + QStringLiteral(".200/32"); }

  FakePlatformGuard Fake;
  std::unique_ptr<TJanelaTeste> J;
  TViewEtapaServidoresAutomatico *V = nullptr;
};
} // namespace

// Checks the zero, singular and plural forms of the count sentence.
TEST(ServidoresAutomaticoTextos, Quantidade) {
  EXPECT_EQ(TViewEtapaServidoresAutomatico::TextoQuantidade(0),
            QStringLiteral("Nenhum servidor foi encontrado."));
  EXPECT_EQ(TViewEtapaServidoresAutomatico::TextoQuantidade(1),
            QStringLiteral("Foi encontrado 1 servidor disponível:"));
  EXPECT_EQ(TViewEtapaServidoresAutomatico::TextoQuantidade(3),
            QStringLiteral("Foram encontrados 3 servidores disponíveis:"));
}

TEST_F(ServidoresAutomatico, PesquisaListaOsServidoresDaFaixaComOPrimeiroEscolhido) {
  Entrar(DiscoveryServers::Faixa());
  EXPECT_EQ((*J)->LabelTitulo()->text(), QStringLiteral("Passo 1 de 6 - Selecione o servidor"));
  EXPECT_TRUE(V->PaginaPesquisaAtiva());
  // Próximo stays disabled for as long as the search page is up.
  EXPECT_FALSE((*J)->ButtonProximo->isEnabled());
  EXPECT_TRUE(J->Visivel((*J)->ButtonAnterior));
  // The slideshow fills its panel from the moment the page shows, before the search starts.
  ASSERT_NE(V->Propagandas(), nullptr);
  EXPECT_TRUE(V->Propagandas()->isVisible());
  // The search is not started on entry but by this timer, which is why later tests call
  // TimerPesquisarTimer themselves to start it at once.
  EXPECT_TRUE(V->TimerPesquisar->isActive());
  ASSERT_TRUE(AguardarResultado());

  const TServidores Esperados = DiscoveryServers::Esperados();
  EXPECT_EQ(V->LabelQuantidade->text(), QStringLiteral("Foram encontrados 3 servidores disponíveis:"));
  // The list must match the prepared servers in the same order, and the first entry is the one
  // chosen.
  EXPECT_EQ(V->Servidores(), Esperados);
  EXPECT_EQ(V->Servidor(), Esperados.first());
  EXPECT_TRUE((*J)->ButtonProximo->isEnabled());
  EXPECT_TRUE(Visivel(V->ScrollServidores));
  EXPECT_FALSE(Visivel(V->ButtonInformarManualmente));
  // Once the result shows, the slideshow is gone and the accessor returns null.
  EXPECT_EQ(V->Propagandas(), nullptr);
  ASSERT_NE(Frame(), nullptr);
  // One line per server found: three for the prepared range.
  EXPECT_EQ(Frame()->Linhas().size(), 3);
  EXPECT_EQ(J->Mensagens().Quantidade(), 0);
}

TEST_F(ServidoresAutomatico, ProximoDuranteAPesquisaNaoFazNadaNemAvisa) {
  Entrar(DiscoveryServers::Faixa());
  (*J)->ButtonProximoClick(nullptr);
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiEtapa1_Servidores);
  EXPECT_EQ(J->Mensagens().Quantidade(), 0);
  // Lets the search end so the window is not torn down mid-search.
  ASSERT_TRUE(AguardarResultado());
}

TEST_F(ServidoresAutomatico, NadaEncontradoOfereceAEntradaManual) {
  Entrar(SemServidor());
  ASSERT_TRUE(AguardarResultado());
  EXPECT_EQ(V->LabelQuantidade->text(), QStringLiteral("Nenhum servidor foi encontrado."));
  EXPECT_FALSE(Visivel(V->ScrollServidores));
  EXPECT_TRUE(Visivel(V->ButtonInformarManualmente));
  EXPECT_FALSE((*J)->ButtonProximo->isEnabled());

  V->ButtonInformarManualmente->click();
  J->ProcessarEventos();
  // Manual entry switches the wizard to the advanced mode but keeps step 1, whose title now counts
  // 5 steps instead of 6.
  EXPECT_EQ((*J)->Assistente().Modo(), TModoInstalacao::miAvancado);
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiEtapa1_Servidores);
  EXPECT_NE(J->View<TViewEtapaServidoresAvancado>(), nullptr);
  EXPECT_EQ((*J)->LabelTitulo()->text(), QStringLiteral("Passo 1 de 5 - Informe os dados do servidor"));
}

TEST_F(ServidoresAutomatico, AnteriorDuranteABuscaRespondidoNaoContinua) {
  Entrar(DiscoveryServers::Faixa());
  V->TimerPesquisarTimer(); // start now; the result cannot show until events are processed
  ASSERT_TRUE(V->PaginaPesquisaAtiva());
  // Scripts the answer to the next question: No.
  J->Mensagens().Responder({false});
  (*J)->ButtonAnterior->click();
  EXPECT_EQ(J->Mensagens().Textos(TTipo::Confirm),
            QStringList{QStringLiteral("Gostaria de interromper a busca de servidores?")});
  // The interruption question is asked with Yes as its default.
  EXPECT_TRUE(J->Mensagens().Mensagens().first().DefaultYes);
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiEtapa1_Servidores);
  ASSERT_TRUE(AguardarResultado());
  // After No the search goes on undisturbed and still lists all three servers.
  EXPECT_EQ(V->Servidores().size(), 3);
}

TEST_F(ServidoresAutomatico, AnteriorDuranteABuscaRespondidoSimVoltaAoInicioSemResultado) {
  Entrar(DiscoveryServers::Faixa());
  V->TimerPesquisarTimer();
  ASSERT_TRUE(V->PaginaPesquisaAtiva());
  bool TerminouAntes = false;
  // Records whether the step announced its end before the events are served.
  QObject::connect(V, &TViewEtapa::Terminado, [&] { TerminouAntes = true; });
  J->Mensagens().Responder({true});
  (*J)->ButtonAnterior->click();
  // After Yes the search is stopped at once, yet the step neither switches to the result page nor
  // emits Terminado; the return to the start happens only once events are served.
  EXPECT_TRUE(V->PaginaPesquisaAtiva()); // the result page was never shown
  EXPECT_FALSE(V->Pesquisando());
  EXPECT_FALSE(TerminouAntes);
  J->ProcessarEventos();
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiInicial);
  EXPECT_NE(J->View<TViewEtapaInicial>(), nullptr);
  // Back on the initial step, Anterior is usable again.
  EXPECT_TRUE((*J)->ButtonAnterior->isEnabled());
}

TEST_F(ServidoresAutomatico, AnteriorDuranteUmaBuscaQueFalhouMostraOCancelamentoESemOErro) {
  // An octet above 255 and a prefix above 32 cannot be parsed as a range.
  Entrar(QStringLiteral("999.1.1.1/40"));
  V->TimerPesquisarTimer(); // the search fails at once and hands its error to this thread
  // Waits without serving events, so the worker's error hand-over stays queued on this thread.
  ASSERT_TRUE(AguardarInicioDaBusca());
  // Forgets the messages recorded so far, so the later check sees only what follows.
  J->Mensagens().Limpar();
  QString TextoDuranteAEspera;
  // This queued call runs only when the cancelling click serves events while the search winds
  // down, so it captures the label as shown during that wait.
  QMetaObject::invokeMethod(
      V, [&] { TextoDuranteAEspera = V->LabelAguarde->text(); }, Qt::QueuedConnection);
  J->Mensagens().Responder({true});
  (*J)->ButtonAnterior->click(); // the hand-over runs while the cancelled search winds down
  // During the wind-down the label reads TextoCancelando, and it is set back to TextoAguarde
  // afterwards.
  EXPECT_EQ(TextoDuranteAEspera, TViewEtapaServidoresAutomatico::TextoCancelando);
  EXPECT_EQ(V->LabelAguarde->text(), TViewEtapaServidoresAutomatico::TextoAguarde);
  J->ProcessarEventos();
  // The error of a search cancelled by the user is never shown.
  EXPECT_TRUE(J->Mensagens().Textos(TTipo::Error).isEmpty());
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiInicial);
}

TEST_F(ServidoresAutomatico, AnteriorNoResultadoRespondidoSimPesquisaDeNovo) {
  Entrar(DiscoveryServers::Faixa());
  ASSERT_TRUE(AguardarResultado());
  J->Mensagens().Responder({true});
  (*J)->ButtonAnterior->click();
  EXPECT_EQ(J->Mensagens().Textos(TTipo::Confirm),
            QStringList{QStringLiteral("Gostaria de executar a pesquisa novamente?")});
  EXPECT_TRUE(V->PaginaPesquisaAtiva());
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiEtapa1_Servidores);
  // While the 500 ms timer has not fired, Próximo is refused without any further message: the
  // count stays at 1, the rerun question.
  EXPECT_FALSE(V->GetProsseguir()); // during the 500 ms wait, without a message
  EXPECT_EQ(J->Mensagens().Quantidade(), 1);
  // Starts the rerun now; starting it empties the earlier list and chosen server and disables
  // Próximo.
  V->TimerPesquisarTimer();
  EXPECT_TRUE(V->Servidores().isEmpty());
  EXPECT_TRUE(V->Servidor().IP.isEmpty());
  EXPECT_FALSE((*J)->ButtonProximo->isEnabled());
  ASSERT_TRUE(AguardarResultado());
  EXPECT_EQ(V->Servidores().size(), 3);
  EXPECT_TRUE((*J)->ButtonProximo->isEnabled());
}

TEST_F(ServidoresAutomatico, AnteriorNoResultadoRespondidoNaoVoltaAoInicio) {
  // With no server found, a No to the rerun question goes back to the initial step.
  Entrar(SemServidor());
  ASSERT_TRUE(AguardarResultado());
  J->Mensagens().Responder({false});
  (*J)->ButtonAnterior->click();
  J->ProcessarEventos();
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiInicial);
}

TEST_F(ServidoresAutomatico, FecharDuranteABuscaEsperaElaTerminar) {
  Entrar(DiscoveryServers::Faixa());
  V->TimerPesquisarTimer();
  // Yes to the closing question; the close then waits for the running search, so afterwards the
  // window is hidden and no search runs.
  J->Mensagens().Responder({true});
  (*J)->ButtonFechar->click();
  EXPECT_FALSE((*J)->isVisible());
  EXPECT_FALSE(V->Pesquisando());
}

TEST_F(ServidoresAutomatico, DestruirAJanelaDuranteABuscaEsperaATarefaTerminar) {
  Entrar(DiscoveryServers::Faixa());
  V->TimerPesquisarTimer();
  // The task handle is taken before the window goes, so its status can be read afterwards.
  const ITaskPtr Tarefa = V->Tarefa();
  ASSERT_NE(Tarefa, nullptr);
  ASSERT_TRUE(AguardarInicioDaBusca());
  J.reset(); // no close and no question: the window is simply destroyed
  // Destroying the window must leave the task finished in one of its final states, never still
  // running.
  const TTaskStatus Status = Tarefa->GetStatus();
  EXPECT_TRUE(Status == TTaskStatus::Completed || Status == TTaskStatus::Canceled ||
              Status == TTaskStatus::Exception);
}

TEST_F(ServidoresAutomatico, ProximoSemPacoteLiberadoAvisaEFica) {
  Entrar(DiscoveryServers::Faixa());
  ASSERT_TRUE(AguardarResultado());
  // The first server found must be DoisBancos, since that is the one whose data is changed next.
  ASSERT_EQ(V->Servidor().IP, Address(DoisBancos));
  // Rebuilds DoisBancos' updater data with an empty list, so going on with it is refused with
  // MensagemSemPacote.
  Fixtures::CriarAtualizador(DoisBancos, {});
  (*J)->ButtonProximo->click();
  J->ProcessarEventos();
  // Restores the prepared servers right after the step, before the checks, so later tests find
  // them as prepared.
  DiscoveryServers::Preparar();
  EXPECT_EQ(J->Mensagens().Textos(TTipo::Warning), QStringList{ServerService::MensagemSemPacote});
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiEtapa1_Servidores);
  EXPECT_NE(J->View<TViewEtapaServidoresAutomatico>(), nullptr);
}

TEST_F(ServidoresAutomatico, ProximoComServidorValidoSegueAdiante) {
  Entrar(DiscoveryServers::Faixa());
  ASSERT_TRUE(AguardarResultado());
  const TServidor Escolhido = V->Servidor();
  (*J)->ButtonProximo->click();
  J->ProcessarEventos();
  EXPECT_EQ((*J)->Assistente().Etapa(), TEtapaInstalacao::eiEtapa2_SelUsuario);
  // The server chosen on this step is the one the session carries forward.
  EXPECT_EQ((*J)->Assistente().Sessao().Servidor(), Escolhido);
}

TEST_F(ServidoresAutomatico, FaixaMalFormadaMostraOErroEOResultadoVazio) {
  Entrar(QStringLiteral("999.1.1.1/40"));
  ASSERT_TRUE(AguardarResultado());
  // The malformed range gives exactly one non-empty error, then the empty result with manual entry
  // offered.
  const QStringList Erros = J->Mensagens().Textos(TTipo::Error);
  ASSERT_EQ(Erros.size(), 1);
  EXPECT_FALSE(Erros[0].isEmpty());
  EXPECT_EQ(V->LabelQuantidade->text(), QStringLiteral("Nenhum servidor foi encontrado."));
  EXPECT_TRUE(Visivel(V->ButtonInformarManualmente));
}
