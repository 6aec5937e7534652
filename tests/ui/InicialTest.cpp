// The initial step: the two cards, their colours, the keyboard and Próximo.
#include "View/Etapa/Inicial.h"
#include "Service/MessageBoxPresenter.h"
#include "View/Componentes/LabelClicavel.h"
#include "View/Componentes/Painel.h"
#include "View/Cores.h"
#include "ui/Apoio/Janela.h"
#include "ui/Apoio/Modal.h"

#include <QFocusEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using TTipo = TMensagensRoteirizadas::TTipo;

namespace {
// Each test starts from a fresh window; SetUp stops the test if the view shown is not the initial
// step.
struct TInicial : ::testing::Test {
  TJanelaTeste J;
  TViewEtapaInicial *V = nullptr;
  void SetUp() override {
    V = J.View<TViewEtapaInicial>();
    ASSERT_NE(V, nullptr);
  }
  // Selected: the selection blue fill with the HotLight border.
  bool Selecionado(TPainel *Cartao) const {
    return Cartao->Cor() == Cores::AzulSelecao && Cartao->CorBorda() == Cores::HotLight;
  }
  // Not selected: a light grey fill, F2F2F2, with a C0C0C0 border.
  bool NaoSelecionado(TPainel *Cartao) const {
    return Cartao->Cor() == QColor(0xF2, 0xF2, 0xF2) && Cartao->CorBorda() == QColor(0xC0, 0xC0, 0xC0);
  }
};
} // namespace

TEST_F(TInicial, AbreSemCartaoSelecionadoEComProximoDesabilitado) {
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miIndefinido);
  EXPECT_TRUE(NaoSelecionado(V->PanelAutomatico));
  EXPECT_TRUE(NaoSelecionado(V->PanelAvancado));
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
  // Both cards are 310 by 215 at y 35; the second starts at x 350, leaving a 40 pixel gap after
  // the first.
  EXPECT_EQ(V->PanelAutomatico->geometry(), QRect(0, 35, 310, 215));
  EXPECT_EQ(V->PanelAvancado->geometry(), QRect(350, 35, 310, 215));
  EXPECT_FALSE(V->PanelAutomatico->hasFocus());
  EXPECT_FALSE(V->PanelAvancado->hasFocus());
}

TEST_F(TInicial, CliqueEmAutomaticoDepoisAvancadoDeixaSoOAvancado) {
  // A real mouse click on the card's label, so the label's own click handling is exercised.
  QTest::mouseClick(V->LabelAutomatico, Qt::LeftButton);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAutomatico);
  EXPECT_TRUE(Selecionado(V->PanelAutomatico));
  EXPECT_TRUE(J->ButtonProximo->isEnabled());

  // Choosing the other card withdraws the first: at most one is selected.
  QTest::mouseClick(V->LabelAvancado, Qt::LeftButton);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);
  EXPECT_TRUE(NaoSelecionado(V->PanelAutomatico));
  EXPECT_TRUE(Selecionado(V->PanelAvancado));
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
}

TEST_F(TInicial, SegundoCliqueNoCartaoSelecionadoDesmarcaEDesabilitaProximo) {
  // Calling the handler twice toggles the same card off again, leaving no mode.
  V->LabelAvancadoClick();
  V->LabelAvancadoClick();
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miIndefinido);
  EXPECT_TRUE(NaoSelecionado(V->PanelAvancado));
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
}

TEST_F(TInicial, MouseColoreCartaoNaoSelecionadoENaoOSelecionado) {
  // Entering a card gives E6E6E6, pressing on it gives C0C0C0, and releasing completes the click
  // that selects it.
  QEvent Entrar(QEvent::Enter);
  QCoreApplication::sendEvent(V->LabelAutomatico, &Entrar);
  EXPECT_EQ(V->PanelAutomatico->Cor(), QColor(0xE6, 0xE6, 0xE6));
  QTest::mousePress(V->LabelAutomatico, Qt::LeftButton);
  EXPECT_EQ(V->PanelAutomatico->Cor(), QColor(0xC0, 0xC0, 0xC0));
  QTest::mouseRelease(V->LabelAutomatico, Qt::LeftButton);
  EXPECT_TRUE(Selecionado(V->PanelAutomatico)); // the click selected it
  QEvent Sair(QEvent::Leave);
  QCoreApplication::sendEvent(V->LabelAutomatico, &Sair);
  EXPECT_TRUE(Selecionado(V->PanelAutomatico)); // hover effects are off while selected
}

TEST_F(TInicial, ProsseguirSemModoAvisaENaoAvanca) {
  // Called directly, past the disabled button: the step stays put and an info message is shown.
  J->ButtonProximoClick(nullptr);
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiInicial);
  EXPECT_EQ(J.Mensagens().Textos(TTipo::Info),
            QStringList{QStringLiteral("Selecione o tipo de instalação para continuar.")});
}

// The focus moving over the cards chooses nothing and withdraws nothing.
TEST_F(TInicial, OFocoNosCartoesNaoMudaAEscolha) {
  // Tab focus alone chooses nothing; Space on the focused card chooses it.
  V->PanelAutomatico->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miIndefinido);
  EXPECT_TRUE(NaoSelecionado(V->PanelAutomatico));
  QTest::keyClick(V->PanelAutomatico, Qt::Key_Space);
  EXPECT_TRUE(Selecionado(V->PanelAutomatico));
  V->PanelAvancado->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAutomatico);
  EXPECT_TRUE(Selecionado(V->PanelAutomatico));
  EXPECT_TRUE(NaoSelecionado(V->PanelAvancado));
  // Focus leaving the cards for a footer button keeps the choice.
  J->ButtonFechar->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAutomatico);
}

TEST_F(TInicial, EnterLevaOFocoAoProximoSemDesmarcarOCartao) {
  // Return on a focused card with no mode chosen selects that card and moves the focus to Próximo.
  V->PanelAvancado->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(V->ModoInstalacao(), TModoInstalacao::miIndefinido);
  QTest::keyClick(V->PanelAvancado, Qt::Key_Return);
  EXPECT_TRUE(J->ButtonProximo->hasFocus());
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);
  EXPECT_TRUE(Selecionado(V->PanelAvancado));
}

TEST_F(TInicial, EnterSemModoEConsumidoENadaMuda) {
  // Return on PanelFoco with no mode changes neither focus nor step and raises no message.
  QTest::keyClick(V->PanelFoco, Qt::Key_Return);
  EXPECT_FALSE(J->ButtonProximo->hasFocus());
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiInicial);
  EXPECT_EQ(J.Mensagens().Quantidade(), 0);
}

// Focus that comes and goes with the window's activation or with a popup is not the
// user moving between the cards: the choice stays as it is.
class InicialFocoDaJanela : public TInicial, public ::testing::WithParamInterface<Qt::FocusReason> {};

// The focus is left on Automático while Avançado is chosen by mouse, so focus events on the
// unchosen card can be tested against the choice.
TEST_P(InicialFocoDaJanela, NaoMudaAEscolha) {
  V->PanelAutomatico->setFocus(Qt::TabFocusReason);
  QTest::mouseClick(V->LabelAvancado, Qt::LeftButton); // the focus stays on Automático
  ASSERT_TRUE(V->PanelAutomatico->hasFocus());
  ASSERT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);

  // Sent directly instead of moving the focus, so only the parameter's reason differs between the
  // instances.
  QFocusEvent Saida(QEvent::FocusOut, GetParam());
  QCoreApplication::sendEvent(V->PanelAutomatico, &Saida);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
  QFocusEvent Entrada(QEvent::FocusIn, GetParam());
  QCoreApplication::sendEvent(V->PanelAutomatico, &Entrada);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);
  EXPECT_TRUE(NaoSelecionado(V->PanelAutomatico));
  EXPECT_TRUE(Selecionado(V->PanelAvancado));
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
}

// One instance for the window's activation and one for a popup.
INSTANTIATE_TEST_SUITE_P(Motivos, InicialFocoDaJanela,
                         ::testing::Values(Qt::ActiveWindowFocusReason, Qt::PopupFocusReason));

TEST_F(TInicial, EscapeRespondidoNaoNumaCaixaDeVerdadeDeixaAEscolha) {
  V->PanelAutomatico->setFocus(Qt::TabFocusReason);
  QTest::mouseClick(V->LabelAvancado, Qt::LeftButton);
  ASSERT_TRUE(V->PanelAutomatico->hasFocus());
  ASSERT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);

  // A real message box presenter is put in, so Escape shows a real QMessageBox; the earlier
  // presenter is put back afterwards.
  const auto Anterior = Messages::SetPresenter(std::make_shared<TMessageBoxPresenter>());
  TModoInstalacao ModoComACaixaAberta = TModoInstalacao::miIndefinido;
  bool ProximoComACaixaAberta = false;
  // Runs when the modal appears: notes the mode and Próximo's state while the box is open, then
  // answers No.
  TRespostaModal Resposta([&](QWidget *Modal) {
    ModoComACaixaAberta = V->ModoInstalacao();
    ProximoComACaixaAberta = J->ButtonProximo->isEnabled();
    auto *Caixa = qobject_cast<QMessageBox *>(Modal);
    ASSERT_NE(Caixa, nullptr);
    Caixa->button(QMessageBox::No)->click();
  });
  // Escape on the card opens a yes/no box; answering No keeps the window open.
  QTest::keyClick(V->PanelAutomatico, Qt::Key_Escape);
  Messages::SetPresenter(Anterior);
  J.ProcessarEventos();

  ASSERT_TRUE(Resposta.Respondida());
  EXPECT_TRUE(J->isVisible());
  // While the box held the focus the choice stayed Avançado and Próximo stayed enabled.
  EXPECT_EQ(ModoComACaixaAberta, TModoInstalacao::miAvancado);
  EXPECT_TRUE(ProximoComACaixaAberta);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);
  EXPECT_TRUE(NaoSelecionado(V->PanelAutomatico));
  EXPECT_TRUE(Selecionado(V->PanelAvancado));
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
}

// A card chosen with Space; the click on Próximo that follows goes on with that
// choice: leaving the card for the button the user clicked is not giving it up.
TEST_F(TInicial, EspacoNumCartaoECliqueNoProximoSegueComAEscolha) {
  V->PanelAvancado->setFocus(Qt::TabFocusReason);
  QTest::keyClick(V->PanelAvancado, Qt::Key_Space);
  ASSERT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);
  // A real click, so the focus moves from the card to the button before the click lands.
  J.Clicar(J->ButtonProximo);
  EXPECT_EQ(J.Mensagens().Quantidade(), 0);
  // The advanced mode goes on to the servers step.
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa1_Servidores);
  EXPECT_EQ(J->Assistente().Modo(), TModoInstalacao::miAvancado);
}

// A double click is never two clicks: it leaves the card it was made on selected,
// whatever that card was before.
TEST_F(TInicial, DuploCliqueDeixaOCartaoSelecionado) {
  J.ClicarDuasVezes(V->LabelAutomatico);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAutomatico);
  EXPECT_TRUE(Selecionado(V->PanelAutomatico));
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
  // A double click on the already selected card leaves it selected rather than toggling it twice.
  J.ClicarDuasVezes(V->LabelAutomatico);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAutomatico);
  EXPECT_TRUE(Selecionado(V->PanelAutomatico));
  // A double click on the other card moves the choice to it.
  J.ClicarDuasVezes(V->LabelAvancado);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);
  EXPECT_TRUE(NaoSelecionado(V->PanelAutomatico));
  EXPECT_TRUE(Selecionado(V->PanelAvancado));
  // A single click on the selected card still withdraws the choice.
  J.Clicar(V->LabelAvancado);
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miIndefinido);
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
}

// A double click on a footer button is one click: Próximo moves one step.
TEST_F(TInicial, DuploCliqueNoProximoAvancaUmPasso) {
  J.Clicar(V->LabelAvancado);
  // The second press of the double click does not move the wizard a second step.
  J.ClicarDuasVezes(J->ButtonProximo);
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa1_Servidores);
  EXPECT_EQ(J.Mensagens().Quantidade(), 0);
}
