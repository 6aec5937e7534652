// The options step: fixed drives, the installation root and its creation.
#include "View/Etapa/InfoAdicional.h"
#include "View/Etapa/Configuracao.h"
#include "View/Etapa/Inicial.h"
#include "support/FakePlatform.h"
#include "ui/Apoio/Janela.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using TTipo = TMensagensRoteirizadas::TTipo;

namespace {

// The window on the options step, as after the authentication.
TViewEtapaInfoAdicional *IrParaOpcoes(TJanelaTeste &J) {
  J.Alterar([&](TDadosAssistente &D) {
    TServidor Escolhido = D.Sessao.Servidor();
    Escolhido.IP = QStringLiteral("192.168.0.10");
    Escolhido.Database = QStringLiteral("loja_centro");
    Escolhido.Filial = {1, QStringLiteral("LOJA CENTRO"), QStringLiteral("12345678000199")};
    D.Sessao.DefinirServidor(Escolhido);
  });
  // The advanced card is chosen on the initial step; returning from the authentication step then
  // moves the window on, and the events are processed so the new view exists before it is looked
  // up.
  J.View<TViewEtapaInicial>()->LabelAvancadoClick();
  J->Retornar(TEtapaInstalacao::eiEtapa3_Autenticacao);
  TJanelaTeste::ProcessarEventos();
  return J.View<TViewEtapaInfoAdicional>();
}

// setCurrentIndex alone does not emit activated, which Qt raises only for a user's pick, so it is
// emitted by hand for the view to react as it would to the user.
void Escolher(TViewEtapaInfoAdicional &V, int Indice) {
  V.ComboLocal->setCurrentIndex(Indice);
  emit V.ComboLocal->activated(Indice);
}

// Gathers the item texts in order, so the whole list can be compared in one expectation.
QStringList Itens(const QComboBox &Combo) {
  QStringList Lista;
  for (int I = 0; I < Combo.count(); ++I)
    Lista << Combo.itemText(I);
  return Lista;
}

class InfoAdicional : public ::testing::Test {
protected:
  // Two real directories under the fake root stand as the fixed drives; they must exist, since the
  // step creates and checks folders inside them.
  void SetUp() override {
    Disco1 = Fake.Root() + "disco1/";
    Disco2 = Fake.Root() + "disco2/";
    ASSERT_TRUE(QDir().mkpath(Disco1));
    ASSERT_TRUE(QDir().mkpath(Disco2));
    // Each drive path ends in '/', so the expected root is the drive with 'SistemaKAP/' appended:
    // 'root/disco1/' gives 'root/disco1/SistemaKAP/'.
    Fake->Drives = {Disco1.toStdString(), Disco2.toStdString()};
  }

  // A fixture member, so each test gets a fresh guard and drive list.
  FakePlatformGuard Fake;
  QString Disco1, Disco2;
};

// The drive selected on entry is a choice like the user's: its root is the one shown
// and the one the wizard goes on with, and Próximo is enabled for it.
TEST_F(InfoAdicional, OffersTheFixedDrivesWithTheFirstSelectedAsTheChoice) {
  TJanelaTeste J;
  TViewEtapaInfoAdicional *V = IrParaOpcoes(J);
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(J->LabelTitulo()->text(), QStringLiteral("Passo 4 de 6 - Informações adicionais"));
  EXPECT_EQ(V->LabelServidor->text(), QStringLiteral("Servidor selecionado:"));
  EXPECT_EQ(V->GroupLocal->title(), QStringLiteral(" Local onde o terminal será instalado "));
  EXPECT_EQ(V->LabelLocalTitulo->text(), QStringLiteral("A aplicação será configurada em:"));
  EXPECT_EQ(Itens(*V->ComboLocal), QStringList({Disco1, Disco2}));
  EXPECT_EQ(V->ComboLocal->currentIndex(), 0);
  EXPECT_FALSE(V->ComboLocal->isEditable());
  EXPECT_EQ(V->LabelLocal->text(), Disco1 + "SistemaKAP/");
  EXPECT_EQ(V->GetLocal(), Disco1 + "SistemaKAP/");
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
  EXPECT_TRUE(J->ButtonAnterior->isEnabled());
  // The root follows its caption, whatever width the caption's font gives it.
  EXPECT_GT(V->LabelLocal->x(), V->LabelLocalTitulo->geometry().right());
  EXPECT_GE(V->LabelLocalTitulo->width(), V->LabelLocalTitulo->sizeHint().width());

  Escolher(*V, 1);
  EXPECT_EQ(V->LabelLocal->text(), Disco2 + "SistemaKAP/");
  EXPECT_EQ(V->GetLocal(), Disco2 + "SistemaKAP/");
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
  // The step carries all shortcut kinds.
  EXPECT_EQ(V->Atalhos(), TAtalhos::Todos());
}

TEST_F(InfoAdicional, WithoutAFixedDriveTheSystemRootIsOfferedUnselected) {
  // Cleared before the window is made, so the step finds no drive on entry.
  Fake->Drives.clear();
  TJanelaTeste J;
  TViewEtapaInfoAdicional *V = IrParaOpcoes(J);
  EXPECT_EQ(Itens(*V->ComboLocal), QStringList({"/"}));
  // An index of -1 is no selection: '/' is listed but not chosen, so Próximo stays disabled and
  // GetProsseguir refuses with an info message.
  EXPECT_EQ(V->ComboLocal->currentIndex(), -1);
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
  EXPECT_FALSE(V->GetProsseguir());
  EXPECT_EQ(J.Mensagens().Textos(TTipo::Info), QStringList({"Informe o local da instalação."}));
}

TEST_F(InfoAdicional, ComingBackSelectsTheDriveOfTheEarlierRoot) {
  struct Caso {
    QString Drive;
    int Indice;
  };
  // An earlier root on the second drive selects index 1; one on a path that is not among the
  // drives selects nothing.
  for (const Caso &C : {Caso{Disco2, 1}, Caso{Fake.Root() + "sumiu/", -1}}) {
    SCOPED_TRACE(C.Drive.toStdString());
    TJanelaTeste J;
    // Set before entering the step, so the step finds the earlier root on entry.
    J.Alterar([&](TDadosAssistente &D) { D.Sessao.DefinirLocal(TLocalInstalacao(C.Drive)); });
    TViewEtapaInfoAdicional *V = IrParaOpcoes(J);
    EXPECT_EQ(V->ComboLocal->currentIndex(), C.Indice);
    // A drive gone: nothing is chosen until the user picks one.
    EXPECT_EQ(J->ButtonProximo->isEnabled(), C.Indice >= 0);
    EXPECT_EQ(V->LabelLocal->text(),
              C.Indice >= 0 ? C.Drive + "SistemaKAP/" : QStringLiteral("/SistemaKAP/"));
  }
}

TEST_F(InfoAdicional, AMissingRootIsCreatedOnlyWhenTheUserAgrees) {
  TJanelaTeste J;
  TViewEtapaInfoAdicional *V = IrParaOpcoes(J);
  Escolher(*V, 0);
  const QString Raiz = Disco1 + "SistemaKAP";

  // The first confirmation is answered no: the step refuses and the folder stays absent.
  J.Mensagens().Responder({false});
  EXPECT_FALSE(V->GetProsseguir());
  EXPECT_FALSE(QFileInfo::exists(Raiz));
  EXPECT_EQ(J.Mensagens().Textos(TTipo::Confirm),
            QStringList({"O diretório informado não existe, deseja criá-lo?"}));
  // The question's default answer is yes.
  EXPECT_TRUE(J.Mensagens().Mensagens().first().DefaultYes);

  J.Mensagens().Responder({true});
  EXPECT_TRUE(V->GetProsseguir());
  EXPECT_TRUE(QFileInfo(Raiz).isDir());

  // The recorded messages are emptied, so the count below covers only the third call.
  J.Mensagens().Limpar();
  EXPECT_TRUE(V->GetProsseguir()); // an existing root needs no question
  EXPECT_EQ(J.Mensagens().Quantidade(), 0);
}

// The user reads why the root could not be made, not a guess about permissions.
TEST_F(InfoAdicional, ARootThatCannotBeCreatedKeepsTheUserOnTheStep) {
  // One drive that does not exist, and one where a file named SistemaKAP stands where the folder
  // would go.
  const QString Ausente = Fake.Root() + "nao-existe";
  const QString ComArquivo = Fake.Root() + "com-arquivo/";
  ASSERT_TRUE(QDir().mkpath(ComArquivo));
  QFile Arquivo(ComArquivo + "SistemaKAP");
  ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
  Arquivo.close();
  // cleanPath drops the trailing '/' and toNativeSeparators uses the platform's separator,
  // matching how the reason names the path.
  const auto Nativo = [](const QString &C) { return QDir::toNativeSeparators(QDir::cleanPath(C)); };
  const std::pair<QString, QString> Casos[] = {
      {Ausente + "/", "A pasta \"" + Nativo(Ausente) + "\" não existe."},
      {ComArquivo, "\"" + Nativo(ComArquivo + "SistemaKAP") + "\" é um arquivo, não uma pasta."},
  };
  for (const auto &[Drive, Motivo] : Casos) {
    SCOPED_TRACE(Drive.toStdString());
    // Each case has a single drive, set before its window is made.
    Fake->Drives = {Drive.toStdString()};
    TJanelaTeste J;
    TViewEtapaInfoAdicional *V = IrParaOpcoes(J);
    Escolher(*V, 0);
    // Yes is answered, so the creation is tried and its failure reported.
    J.Mensagens().Responder({true});
    EXPECT_FALSE(V->GetProsseguir());
    EXPECT_EQ(J.Mensagens().Textos(TTipo::Info),
              QStringList({"Não foi possível criar o caminho especificado.\r\n\r\nMotivo: " + Motivo}));
  }
}

TEST_F(InfoAdicional, ProximoHandsTheRootAndAllKindsToTheWindowAndEmptiesTheFailures) {
  TJanelaTeste J;
  TViewEtapaInfoAdicional *V = IrParaOpcoes(J);
  // The failures are set after entering the step, so Próximo is what empties them.
  J.Alterar([&](TDadosAssistente &D) { D.Erros = {{"antiga", "falha", ""}}; });
  Escolher(*V, 1);
  // Answers yes to the question about creating the missing root.
  J.Mensagens().Responder({true});
  J->ButtonProximo->click();
  TJanelaTeste::ProcessarEventos();
  // The session stores the drive itself; Raiz appends 'SistemaKAP/' to it.
  EXPECT_EQ(J->Assistente().Sessao().Local(), TLocalInstalacao(Disco2));
  EXPECT_EQ(J->Assistente().Sessao().Local().Raiz(), Disco2 + "SistemaKAP/");
  EXPECT_EQ(J->Assistente().Sessao().Atalhos(), TAtalhos::Todos());
  EXPECT_TRUE(J->Assistente().Erros().isEmpty());
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa5_Configuracao);
  auto *Run = J.View<TViewEtapaConfiguracao>();
  ASSERT_NE(Run, nullptr);
  // Closing before the run starts: nothing is left running.
  J.Mensagens().Responder({true});
  J->close();
  EXPECT_EQ(Run->Execucao(), nullptr);
}

} // namespace
