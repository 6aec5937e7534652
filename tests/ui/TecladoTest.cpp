// The wizard as a technician meets it, with the keys a person presses: the user-code
// field filters characters only, the first step is chosen from the keyboard, Tab goes
// through each step in reading order and then the footer, what was typed survives
// leaving a step, and Próximo is enabled exactly when pressing it can move on.
#include "View/Componentes/LabelClicavel.h"
#include "View/Componentes/Painel.h"
#include "View/Etapa/Autenticacao.h"
#include "View/Etapa/Inicial.h"
#include "View/Etapa/SelTipoUsuario.h"
#include "View/Etapa/ServidoresAutomatico.h"
#include "View/Etapa/ServidoresAvancado.h"
#include "support/DiscoveryServers.h"
#include "support/FakePlatform.h"
#include "ui/Apoio/Janela.h"
#include "ui/Apoio/Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <variant>

using TTipo = TMensagensRoteirizadas::TTipo;

namespace {

TServidor ServidorQualquer() {
  TServidor S;
  S.IP = QStringLiteral("192.168.0.10");
  S.Database = QStringLiteral("loja_centro");
  S.Filial = {1, QStringLiteral("LOJA CENTRO"), QStringLiteral("12345678000199")};
  return S;
}

// A key, or a text typed key by key, into whatever has the focus.
using TTecla = std::variant<Qt::Key, const char *>;

void Teclar(const QList<TTecla> &Teclas) {
  for (const TTecla &T : Teclas) {
    QWidget *Foco = QApplication::focusWidget();
    ASSERT_NE(Foco, nullptr);
    if (const auto *Tecla = std::get_if<Qt::Key>(&T))
      QTest::keyClick(Foco, *Tecla);
    else
      QTest::keyClicks(Foco, QString::fromUtf8(std::get<const char *>(T)));
  }
}

// The controls Tab reaches from the focus, in order, up to the first one again.
QList<QWidget *> VoltaDoTab(int Maximo = 12) {
  QList<QWidget *> Volta;
  QWidget *Inicio = QApplication::focusWidget();
  for (int I = 0; I < Maximo; ++I) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *Foco = QApplication::focusWidget();
    if (Foco == Inicio)
      break;
    Volta << Foco;
  }
  return Volta;
}

class Teclado : public ::testing::Test {
protected:
  // From the user-type step (type Tipo chosen by the keyboard) to the authentication.
  TViewEtapaAutenticacao *AteAAutenticacao(qint32 Tipo = 0) {
    // A rewind from the view shown (the initial one, or the user-type step's).
    if (auto *Inicial = J.View<TViewEtapaInicial>())
      Inicial->LabelAvancadoClick();
    J.Alterar([](TDadosAssistente &D) {
      D.Modo = TModoInstalacao::miAvancado;
      D.Sessao.DefinirServidor(ServidorQualquer());
    });
    J->Retornar(TEtapaInstalacao::eiEtapa1_Servidores);
    TJanelaTeste::ProcessarEventos();
    auto *Sel = J.View<TViewEtapaSelTipoUsuario>();
    if (!Sel)
      return nullptr;
    Sel->GrupoTipoUsuario->button(Tipo)->setFocus();
    QTest::keyClick(Sel->GrupoTipoUsuario->button(Tipo), Qt::Key_Space);
    J.Clicar(J->ButtonProximo);
    return J.View<TViewEtapaAutenticacao>();
  }

  FakePlatformGuard Fake;
  TJanelaTeste J;
};

} // namespace

// Tab, Backtab and the other keys that type no character keep their meaning in the
// user-code field; only characters other than digits are refused.
TEST_F(Teclado, OCampoDoCodigoFiltraSoCaracteres) {
  const struct {
    const char *Nome;
    QList<TTecla> Teclas;
    const char *Codigo;
    const char *Senha;
    bool NaSenha;
  } Casos[] = {
      {"Tab passa para a senha", {"1", Qt::Key_Tab, "ab5"}, "1", "ab5", true},
      {"Backtab volta ao código",
       {"1", Qt::Key_Tab, "x", Qt::Key_Backtab, Qt::Key_End, "2"},
       "12",
       "x",
       false},
      {"Home e End no código", {"12", Qt::Key_Home, "3", Qt::Key_End, "4"}, "3124", "", false},
      {"setas e Delete", {"123", Qt::Key_Left, Qt::Key_Left, Qt::Key_Delete, "9"}, "193", "", false},
      {"letras e espaço recusados", {"a1 b-2"}, "12", "", false},
  };
  for (const auto &C : Casos) {
    SCOPED_TRACE(C.Nome);
    auto *V = AteAAutenticacao();
    ASSERT_NE(V, nullptr);
    V->EditUsuario->clear();
    V->EditSenha->clear();
    V->EditUsuario->setFocus();
    Teclar(C.Teclas);
    EXPECT_EQ(V->EditUsuario->text(), QString::fromUtf8(C.Codigo));
    EXPECT_EQ(V->EditSenha->text(), QString::fromUtf8(C.Senha));
    EXPECT_EQ(V->EditSenha->hasFocus(), C.NaSenha);
    J->ButtonAnteriorClick(J->ButtonAnterior);
    TJanelaTeste::ProcessarEventos();
  }
}

// The first step from the keyboard alone: Tab and the arrows move the focus from card
// to card, showing it, without choosing; Space chooses (and withdraws); Enter chooses
// and hands the focus to Próximo, and a second Enter moves on.
TEST_F(Teclado, OPrimeiroPassoSeEscolheDoTeclado) {
  auto *V = J.View<TViewEtapaInicial>();
  ASSERT_NE(V, nullptr);
  const QImage SemFoco = V->PanelAutomatico->grab().toImage();
  Teclar({Qt::Key_Tab});
  EXPECT_TRUE(V->PanelAutomatico->hasFocus());
  EXPECT_NE(V->PanelAutomatico->grab().toImage(), SemFoco) << "the focus is shown";
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miIndefinido);
  EXPECT_FALSE(J->ButtonProximo->isEnabled());

  Teclar({Qt::Key_Right});
  EXPECT_TRUE(V->PanelAvancado->hasFocus());
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miIndefinido);
  Teclar({Qt::Key_Space});
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
  Teclar({Qt::Key_Space});
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miIndefinido);
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
  Teclar({Qt::Key_Left, Qt::Key_Space});
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAutomatico);
  // Moving the focus changes no choice.
  Teclar({Qt::Key_Tab});
  EXPECT_TRUE(V->PanelAvancado->hasFocus());
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAutomatico);
  EXPECT_TRUE(J->ButtonProximo->isEnabled());

  Teclar({Qt::Key_Return});
  EXPECT_EQ(V->ModoInstalacao(), TModoInstalacao::miAvancado);
  EXPECT_TRUE(J->ButtonProximo->hasFocus());
  Teclar({Qt::Key_Return});
  TJanelaTeste::ProcessarEventos();
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa1_Servidores);
  EXPECT_NE(J.View<TViewEtapaServidoresAvancado>(), nullptr);
}

// Tab goes through the step's controls in reading order, then the footer's buttons
// that can be pressed.
TEST_F(Teclado, TabPercorreOPassoEmOrdemDeLeituraEDepoisORodape) {
  Teclar({Qt::Key_Tab});
  auto *Inicial = J.View<TViewEtapaInicial>();
  EXPECT_EQ(VoltaDoTab(), (QList<QWidget *>{Inicial->PanelAvancado, J->ButtonFechar}));

  auto *V = AteAAutenticacao();
  ASSERT_NE(V, nullptr);
  ASSERT_TRUE(V->EditUsuario->hasFocus());
  Teclar({"7", Qt::Key_Tab, "x", Qt::Key_Backtab});
  EXPECT_EQ(VoltaDoTab(),
            (QList<QWidget *>{V->EditSenha, J->ButtonAnterior, J->ButtonProximo, J->ButtonFechar}));

  J.Clicar(J->ButtonAnterior);
  auto *Sel = J.View<TViewEtapaSelTipoUsuario>();
  ASSERT_NE(Sel, nullptr);
  Sel->GrupoTipoUsuario->button(0)->setFocus();
  EXPECT_EQ(VoltaDoTab(), (QList<QWidget *>{J->ButtonAnterior, J->ButtonProximo, J->ButtonFechar}));

  J.Clicar(J->ButtonAnterior);
  auto *Manual = J.View<TViewEtapaServidoresAvancado>();
  ASSERT_NE(Manual, nullptr);
  ASSERT_TRUE(Manual->EditHost->hasFocus());
  EXPECT_EQ(VoltaDoTab(), (QList<QWidget *>{Manual->ButtonPesquisar, Manual->LabelAjudaLink,
                                            J->ButtonAnterior, J->ButtonFechar}));
}

// What was typed survives leaving the step either way, until the user changes it; the
// password never does.
TEST_F(Teclado, OQueFoiDigitadoSobreviveAoPassoAnterior) {
  auto *V = AteAAutenticacao();
  ASSERT_NE(V, nullptr);
  Teclar({"17", Qt::Key_Tab, "segredo"});
  J.Clicar(J->ButtonAnterior);
  auto *Sel = J.View<TViewEtapaSelTipoUsuario>();
  ASSERT_NE(Sel, nullptr);
  J.Clicar(J->ButtonProximo);
  V = J.View<TViewEtapaAutenticacao>();
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->EditUsuario->text(), QStringLiteral("17"));
  EXPECT_EQ(V->EditSenha->text(), QString());
  EXPECT_TRUE(V->EditSenha->hasFocus());      // what is left to type
  EXPECT_TRUE(J->ButtonProximo->isEnabled()); // a user's password may be empty
  EXPECT_EQ(J->Assistente().Entradas().CodigoUsuario, QStringLiteral("17"));

  // The user type chosen, and the host typed in the manual step.
  J.Clicar(J->ButtonAnterior);
  Sel = J.View<TViewEtapaSelTipoUsuario>();
  ASSERT_NE(Sel, nullptr);
  Sel->GrupoTipoUsuario->button(1)->setFocus();
  Teclar({Qt::Key_Space});
  J.Clicar(J->ButtonAnterior);
  auto *Manual = J.View<TViewEtapaServidoresAvancado>();
  ASSERT_NE(Manual, nullptr);
  Manual->EditHost->setFocus();
  Teclar({"servidor-loja"});
  J.Clicar(J->ButtonAnterior);
  auto *Inicial = J.View<TViewEtapaInicial>();
  ASSERT_NE(Inicial, nullptr);
  EXPECT_EQ(Inicial->ModoInstalacao(), TModoInstalacao::miAvancado);
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
  J.Clicar(J->ButtonProximo);
  Manual = J.View<TViewEtapaServidoresAvancado>();
  ASSERT_NE(Manual, nullptr);
  EXPECT_EQ(Manual->EditHost->text(), QStringLiteral("servidor-loja"));
  EXPECT_EQ(J->Assistente().TipoUsuario(), 1);
}

namespace {
class TecladoBusca : public ::testing::Test {
protected:
  static void SetUpTestSuite() { DiscoveryServers::Preparar(); }
  FakePlatformGuard Fake;
};
} // namespace

// A new search, asked from the search step's Anterior or begun from the first step:
// Próximo is disabled while it runs, as it is in the first search, and enabled again
// when a server is chosen.
TEST_F(TecladoBusca, ProximoDesabilitadoEmCadaNovaBusca) {
  Fake->SetArguments(("<FaixaIP>" + DiscoveryServers::Faixa() + "</FaixaIP>").toStdString());
  TJanelaTeste J;
  J.View<TViewEtapaInicial>()->LabelAutomaticoClick();
  J.Clicar(J->ButtonProximo);
  auto *V = J.View<TViewEtapaServidoresAutomatico>();
  ASSERT_NE(V, nullptr);
  const auto Buscou = [&] {
    EXPECT_FALSE(J->ButtonProximo->isEnabled());
    EXPECT_TRUE(Aguardar([&] { return !V->PaginaPesquisaAtiva() && !V->Pesquisando(); }));
    EXPECT_TRUE(J->ButtonProximo->isEnabled()); // the first server is chosen
  };
  Buscou();

  J.Mensagens().Responder({true}); // "Gostaria de executar a pesquisa novamente?"
  J.Clicar(J->ButtonAnterior);
  ASSERT_EQ(J.View<TViewEtapaServidoresAutomatico>(), V);
  ASSERT_TRUE(V->PaginaPesquisaAtiva());
  Buscou();

  J.Mensagens().Responder({false});
  J.Clicar(J->ButtonAnterior);
  ASSERT_NE(J.View<TViewEtapaInicial>(), nullptr);
  EXPECT_TRUE(J->ButtonProximo->isEnabled()); // the automatic card is still chosen
  J.Clicar(J->ButtonProximo);
  V = J.View<TViewEtapaServidoresAutomatico>();
  ASSERT_NE(V, nullptr);
  Buscou();
}
