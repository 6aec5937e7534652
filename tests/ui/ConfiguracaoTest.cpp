// The run step in the wizard window, against a real server: status line, buttons,
// failures, the hand-over to the conclusion, and closing during the run.
#include "View/Etapa/Configuracao.h"
#include "Engine/ExecucaoEmTarefas.h"
#include "Engine/FalhasInstalacao.h"
#include "View/Etapa/Conclusao.h"
#include "View/Etapa/InfoAdicional.h"
#include "View/Etapa/Inicial.h"
#include "View/Propagandas.h"
#include "support/BibliotecasPE.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"
#include "ui/Apoio/Janela.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using Fixtures::ArquivoArmazenado;
using TTipo = TMensagensRoteirizadas::TTipo;

namespace {

const QString Banco = QStringLiteral("ui_inst_loja");

struct Momento {
  QString Status;
  bool Anterior, Proximo, Fechar;
  bool Propagandas; // the slideshow runs in its panel
};

class Configuracao : public ::testing::Test {
protected:
  void SetUp() override {
    Platform::TNetAdapter A;
    A.Description = "eth0";
    A.HardwareAddress = {0x02, 0xfc, 0x00, 0x00, 0x00, 0x02};
    Fake->Adapters = {A};
    Disco = Fake.Root() + "disco/";
    ASSERT_TRUE(QDir().mkpath(Disco + "SistemaKAP"));
    Fake->Drives = {Disco.toStdString()};
    Fixtures::CriarBancoLoja(TestServers::Geral, Banco);
    ArquivoArmazenado Ruim("Ruim.dll", "ruim");
    Ruim.Md5 = Fixtures::Md5("outra coisa");
    Fixtures::CriarAtualizador(
        TestServers::Geral,
        {Fixtures::PacoteArmazenado(4, 77,
                                    {ArquivoArmazenado("Caixa.exe", "caixa"),
                                     ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel64()), Ruim})});
  }

  // The window on the run step, as the user gets there.
  TViewEtapaConfiguracao *IrParaExecucao(TJanelaTeste &J) {
    J.Alterar([&](TDadosAssistente &D) {
      TServidor Escolhido = D.Sessao.Servidor();
      Escolhido.IP = TestServers::Address(TestServers::Geral);
      Escolhido.Database = Banco;
      Escolhido.Usuario = QStringLiteral("root");
      Escolhido.Senha = TestServers::RootPassword(TestServers::Geral);
      Escolhido.Tipo = TTipoServidor::tsLoja;
      Escolhido.Filial = {1, QStringLiteral("LOJA TESTE"), QStringLiteral("12345678000195")};
      D.Sessao.DefinirServidor(Escolhido);
      D.Sessao.DefinirUsuario({7, QStringLiteral("MARIA"), QString(), false});
    });
    J.View<TViewEtapaInicial>()->LabelAvancadoClick();
    J->Retornar(TEtapaInstalacao::eiEtapa3_Autenticacao);
    TJanelaTeste::ProcessarEventos();
    auto *Opcoes = J.View<TViewEtapaInfoAdicional>();
    emit Opcoes->ComboLocal->activated(0);
    J->ButtonProximo->click();
    TJanelaTeste::ProcessarEventos();
    return J.View<TViewEtapaConfiguracao>();
  }

  // Records the status texts with the state of the buttons at each one.
  void Observar(TJanelaTeste &J, TViewEtapaConfiguracao *V) {
    QObject::connect(V, &TViewEtapaConfiguracao::StatusAlterado, V, [this, &J, V](const QString &Texto) {
      const auto *Slides = V->PanelPropaganda->findChild<TViewPropagandas *>();
      Momentos.append({Texto, J->ButtonAnterior->isEnabled(), J->ButtonProximo->isEnabled(),
                       J->ButtonFechar->isEnabled(),
                       Slides && Slides->isVisible() && Slides->TimerPropaganda->isActive()});
    });
  }

  static void Aguardar(const std::function<bool()> &Condicao) {
    QDeadlineTimer Limite(std::chrono::minutes(2));
    while (!Condicao() && !Limite.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  FakePlatformGuard Fake;
  QString Disco;
  QList<Momento> Momentos;
};

TEST_F(Configuracao, RunsTheInstallationAndMovesToTheConclusion) {
  TJanelaTeste J;
  TViewEtapaConfiguracao *V = IrParaExecucao(J);
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(J->LabelTitulo()->text(), QStringLiteral("Passo 5 de 6 - Criando e configurando o terminal"));
  // Before the run's first status: its own words, and no button to press.
  EXPECT_EQ(V->LabelAguarde->text(), QStringLiteral("Preparando a instalação..."));
  EXPECT_FALSE(J->ButtonAnterior->isEnabled());
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
  EXPECT_FALSE(J->ButtonFechar->isEnabled());
  const auto *Slides = V->PanelPropaganda->findChild<TViewPropagandas *>();
  ASSERT_NE(Slides, nullptr); // the slideshow from the start, its panel never blank
  EXPECT_TRUE(Slides->isVisible());
  EXPECT_EQ(V->Progress->minimum(), 0);
  EXPECT_EQ(V->Progress->maximum(), 0); // endless
  EXPECT_TRUE(V->TimerExecutar->isActive());
  EXPECT_EQ(V->TimerExecutar->interval(), 500);
  Observar(J, V);

  Aguardar([&] { return J->Assistente().Etapa() == TEtapaInstalacao::eiEtapa6_Feedback; });

  ASSERT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa6_Feedback);
  QStringList Textos;
  for (const Momento &M : Momentos) {
    Textos << M.Status;
    EXPECT_FALSE(M.Anterior || M.Proximo || M.Fechar) << M.Status.toStdString();
    EXPECT_TRUE(M.Propagandas) << M.Status.toStdString();
  }
  EXPECT_EQ(Textos, QStringList({"Criando diretórios...", "", "Copiando arquivos do sistema...", "",
                                 "Registrando DLLs...", "", "Criando atalhos...", ""}));
  EXPECT_TRUE(J->ButtonFechar->isEnabled());
  // A file of the package failed, so the folder keeps the version it had, and says so.
  ASSERT_EQ(J->Assistente().Erros().size(), 2);
  EXPECT_EQ(J->Assistente().Erros()[0], TFalhasInstalacao::RestaurarArquivo("Ruim.dll", QString()));
  EXPECT_EQ(J->Assistente().Erros()[1],
            TFalhasInstalacao::VersaoMantida(Disco + "SistemaKAP/SistemaKAP_ret/"));
  auto *Conclusao = J.View<TViewEtapaConclusao>();
  ASSERT_NE(Conclusao, nullptr);
  EXPECT_TRUE(Conclusao->PanelFalha->isVisibleTo(Conclusao));
  QFile Caixa(Disco + "SistemaKAP/SistemaKAP_ret/Caixa.exe");
  ASSERT_TRUE(Caixa.open(QIODevice::ReadOnly));
  EXPECT_EQ(Caixa.readAll(), "caixa");
  EXPECT_EQ(Fake->Shortcuts.size(), 4u);

  // Trying again leads back through the options step, with the root kept.
  Conclusao->ButtonInstalarNovamenteClick();
  TJanelaTeste::ProcessarEventos();
  auto *Opcoes = J.View<TViewEtapaInfoAdicional>();
  ASSERT_NE(Opcoes, nullptr);
  EXPECT_EQ(Opcoes->ComboLocal->currentText(), Disco);
  // The drive selected again is the choice: its root is shown and Próximo goes on with it.
  EXPECT_EQ(Opcoes->LabelLocal->text(), Disco + "SistemaKAP/");
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
  EXPECT_TRUE(J->ButtonAnterior->isEnabled());
}

// The figures of the copy: under the bar, with the bar filled by them, and the bar
// back to its endless style once they end.
TEST_F(Configuracao, ShowsTheCopyFiguresUnderTheBar) {
  struct Figura {
    QString Texto;
    int Maximo, Valor;
    bool operator==(const Figura &) const = default;
  };
  TJanelaTeste J;
  TViewEtapaConfiguracao *V = IrParaExecucao(J);
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->LabelFiguras->text(), QString());
  EXPECT_GT(V->LabelFiguras->geometry().top(), V->Progress->geometry().top());
  QList<Figura> Figuras;
  QString StatusNaFigura;
  QObject::connect(V, &TViewEtapaConfiguracao::FigurasAlteradas, V, [&](const QString &Texto) {
    Figuras.append({Texto, V->Progress->maximum(), V->Progress->value()});
    StatusNaFigura = V->LabelAguarde->text();
    EXPECT_TRUE(V->LabelFiguras->isVisible());
  });

  Aguardar([&] { return J->Assistente().Etapa() == TEtapaInstalacao::eiEtapa6_Feedback; });

  // Three pieces of 10 bytes in all; Caixa.exe and midas.dll are copied, Ruim.dll
  // failed its checksum. Figures in between depend on the clock and are left out.
  const QList<Figura> Marcos = {{"Partes baixadas: 0 de 3 (0,0 MiB)", 1000, 0},
                                {"Partes baixadas: 3 de 3 (0,0 MiB)", 1000, 1000},
                                {"Arquivos instalados: 0 de 2", 1000, 0},
                                {"Arquivos instalados: 2 de 2", 1000, 1000},
                                {"", 0, -1}};
  QList<Figura> Vistos;
  for (Figura F : Figuras) {
    if (F.Maximo == 0)
      F.Valor = -1; // an endless bar has no value worth comparing
    if (Marcos.contains(F))
      Vistos << F;
  }
  EXPECT_EQ(Vistos.size(), Marcos.size());
  for (qsizetype I = 0; I < std::min(Vistos.size(), Marcos.size()); ++I)
    EXPECT_EQ(Vistos[I].Texto, Marcos[I].Texto);
  ASSERT_FALSE(Figuras.isEmpty());
  EXPECT_EQ(Figuras.back().Texto, QString());
  EXPECT_EQ(StatusNaFigura, QStringLiteral("Copiando arquivos do sistema..."));
}

// Closing during the run: the question says an installation is in progress (No by
// default); after Yes the status line says it is being interrupted, the running
// sub-step ends, no later one starts, nothing temporary is left and the window closes.
TEST_F(Configuracao, ClosingDuringTheRunWaitsForTheRunningSubStepAndStartsNoOther) {
  TJanelaTeste J;
  TViewEtapaConfiguracao *V = IrParaExecucao(J);
  ASSERT_NE(V, nullptr);
  Observar(J, V);
  QObject::connect(V, &TViewEtapaConfiguracao::StatusAlterado, V, [&J](const QString &Texto) {
    if (Texto == QStringLiteral("Copiando arquivos do sistema..."))
      QTimer::singleShot(0, &*J, [&J] { J->close(); }); // from the event loop, as the user would
  });
  J.Mensagens().Responder({true});

  Aguardar([&] { return !J->isVisible(); });

  ASSERT_FALSE(J->isVisible());
  ASSERT_NE(V->Execucao(), nullptr);
  EXPECT_TRUE(V->Execucao()->Terminada());
  const auto Perguntas = J.Mensagens().Mensagens();
  ASSERT_EQ(Perguntas.size(), 1);
  EXPECT_EQ(Perguntas[0].Tipo, TTipo::Confirm);
  EXPECT_EQ(Perguntas[0].Texto, TViewEtapaConfiguracao::PerguntaInterromper);
  EXPECT_FALSE(Perguntas[0].DefaultYes);
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa5_Configuracao);
  QStringList Textos;
  for (const Momento &M : Momentos)
    Textos << M.Status;
  // The copy's own closing "" may come before the close is handled; nothing comes after.
  EXPECT_EQ(Textos.mid(0, 3), QStringList({"Criando diretórios...", "", "Copiando arquivos do sistema..."}));
  EXPECT_EQ(Textos.back(), TViewEtapaConfiguracao::StatusInterrompendo);
  EXPECT_FALSE(Textos.contains("Registrando DLLs..."));
  EXPECT_FALSE(QFileInfo::exists(Disco + "SistemaKAP/SistemaKAP_ret/UpdateTemp"));
  EXPECT_TRUE(Fake->Shortcuts.empty());
  EXPECT_TRUE(Fake->RegisteredLibraries.empty());
}

} // namespace

// While the user's Wine prefix is made (the first installation for that user), the
// status line says so, and goes back to the sub-step's own text afterwards.
TEST_F(Configuracao, SaysWhileTheUsersWineIsPrepared) {
  Fake->NeedsPreparing = true;
  TJanelaTeste J;
  TViewEtapaConfiguracao *V = IrParaExecucao(J);
  ASSERT_NE(V, nullptr);
  Observar(J, V);
  Aguardar([&] { return J->Assistente().Etapa() == TEtapaInstalacao::eiEtapa6_Feedback; });
  QStringList Textos;
  for (const Momento &M : Momentos)
    Textos << M.Status;
  // Found by its place among its neighbours: on a loaded machine the run may say its
  // first words before the test listens.
  const qsizetype Preparando = Textos.indexOf("Preparando o Wine deste usuário…");
  ASSERT_GE(Preparando, 1) << Textos.join('|').toStdString();
  EXPECT_EQ(
      Textos.mid(Preparando - 1, 4),
      QStringList({"Registrando DLLs...", "Preparando o Wine deste usuário…", "Registrando DLLs...", ""}));
}

// A package of 32-bit programs where Wine runs none: the conclusion shows the one entry
// that says so, with the commands that complete Wine; the run still reached its end.
TEST_F(Configuracao, TheConclusionSaysWhenWineRunsNo32BitPrograms) {
  Fake->Execucao32 = Platform::TExecucao32Bits::WineSem32Bits;
  Fixtures::CriarAtualizador(
      TestServers::Geral,
      {Fixtures::PacoteArmazenado(4, 77,
                                  {ArquivoArmazenado("Vemar.exe", BibliotecasPE::Registravel32()),
                                   ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel32())})});
  TJanelaTeste J;
  ASSERT_NE(IrParaExecucao(J), nullptr);
  Aguardar([&] { return J->Assistente().Etapa() == TEtapaInstalacao::eiEtapa6_Feedback; });
  ASSERT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa6_Feedback);
  EXPECT_EQ(
      J->Assistente().Erros(),
      TErrosInstalacao({TFalhasInstalacao::SemExecucao32Bits(Platform::TExecucao32Bits::WineSem32Bits)}));
  EXPECT_TRUE(Fake->RegisteredLibraries.empty());
  EXPECT_EQ(Fake->Shortcuts.size(), 4u);
}
