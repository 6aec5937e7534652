// The authentication step inside the wizard window, against a real store database:
// both layouts, the field rules, the keys and the messages.
#include "Formatos/Crypt.h"
#include "Lib/ULoginConfigSistemaHelper.h"
#include "Service/Autenticacao.h"
#include "View/Etapa/Autenticacao.h"
#include "View/Etapa/Inicial.h"
#include "View/Etapa/SelTipoUsuario.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"
#include "ui/Apoio/Janela.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using TTipo = TMensagensRoteirizadas::TTipo;

// Created once for the suite in SetUpTestSuite and shared by every test.
const QString Banco = QStringLiteral("ui_ident_auth");
const QString CNPJ = QStringLiteral("12345678000195");

// A store server on the general test server with root credentials. The branch carries CNPJ, the
// value the password-of-the-day tests generate against.
TServidor Servidor(const QString &Database = Banco) {
  TServidor S;
  S.IP = TestServers::Address(TestServers::Geral);
  S.Database = Database;
  S.Usuario = QStringLiteral("root");
  S.Senha = TestServers::RootPassword(TestServers::Geral);
  S.Tipo = TTipoServidor::tsLoja;
  S.Filial = {1, QStringLiteral("LOJA TESTE"), CNPJ};
  return S;
}

class AutenticacaoEtapa : public ::testing::Test {
protected:
  // Two users: 7 MARIA with password Segredo, and 8 JOSE with password x and a fourth field S.
  // JOSE is refused with MensagemUsuarioInvalido even with his own password.
  static void SetUpTestSuite() {
    Fixtures::BancoLoja Loja;
    Loja.Usuarios = {{7, QStringLiteral("MARIA"), QStringLiteral("Segredo")},
                     {8, QStringLiteral("JOSE"), QStringLiteral("x"), QStringLiteral("S")}};
    Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Loja);
  }

  // Walks from the user-type step to the authentication step with the given kind.
  TViewEtapaAutenticacao *Abrir(qint32 Tipo, const TServidor &S = Servidor()) {
    // An initial view still without a mode is switched to advanced first. Then the server is set
    // and the wizard rewinds to the server step, after which the user-type view is expected.
    if (auto *Inicial = J.View<TViewEtapaInicial>();
        Inicial && Inicial->ModoInstalacao() == TModoInstalacao::miIndefinido)
      Inicial->LabelAvancadoClick();
    J.Alterar([&](TDadosAssistente &D) { D.Sessao.DefinirServidor(S); });
    J->Retornar(TEtapaInstalacao::eiEtapa1_Servidores);
    TJanelaTeste::ProcessarEventos();
    auto *Sel = J.View<TViewEtapaSelTipoUsuario>();
    if (!Sel)
      return nullptr;
    // Tipo is the button's id in the group: 0 gives the user-and-password layout and 1 the
    // password-of-the-day one.
    Sel->GrupoTipoUsuario->button(Tipo)->click();
    J->ButtonProximo->click();
    TJanelaTeste::ProcessarEventos();
    return J.View<TViewEtapaAutenticacao>();
  }
  // Próximo as the user presses it; true when the step was left.
  bool Proximo() {
    // Calling the handler directly runs the step's checks whatever the button's enabled state.
    J->ButtonProximoClick(J->ButtonProximo);
    TJanelaTeste::ProcessarEventos();
    // Leaving the step replaces the view, so a null lookup means Próximo went on.
    return J.View<TViewEtapaAutenticacao>() == nullptr;
  }
  QStringList Infos() { return J.Mensagens().Textos(TTipo::Info); }

  FakePlatformGuard Fake;
  TJanelaTeste J;
};

TEST_F(AutenticacaoEtapa, UserLayout) {
  auto *V = Abrir(0);
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(J->LabelTitulo()->text(), QStringLiteral("Passo 3 de 6 - Usuário responsável pela instalação"));
  EXPECT_TRUE(V->LabelUsuario->isVisible());
  EXPECT_EQ(V->LabelUsuario->text(), QStringLiteral("Usuário responsável pela instalação"));
  EXPECT_TRUE(V->EditUsuario->isVisible());
  // The pixel values pin the user layout; the password-of-the-day layout moves the password row up
  // to the user row's place.
  EXPECT_EQ(V->EditUsuario->width(), 220);
  EXPECT_TRUE(V->EditUsuario->hasFocus());
  EXPECT_EQ(V->LabelSenha->text(), QStringLiteral("Senha"));
  EXPECT_EQ(V->LabelSenha->y(), 178);
  EXPECT_EQ(V->EditSenha->y(), 195);
  EXPECT_EQ(V->EditSenha->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
}

TEST_F(AutenticacaoEtapa, UserCodeFieldTakesDigitsOnlyAndEnablesNext) {
  auto *V = Abrir(0);
  ASSERT_NE(V, nullptr);
  // keyClicks types each character; the field keeps only digits, so "a1-b 2x" becomes "12".
  QTest::keyClicks(V->EditUsuario, QStringLiteral("a1-b 2x"));
  EXPECT_EQ(V->EditUsuario->text(), QStringLiteral("12"));
  EXPECT_TRUE(J->ButtonProximo->isEnabled()); // a user's stored password may be empty
  QTest::keyClicks(V->EditSenha, QStringLiteral("abc"));
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
  // Two backspaces empty "12" and disable Próximo; text of only spaces counts as empty too.
  QTest::keyClick(V->EditUsuario, Qt::Key_Backspace);
  QTest::keyClick(V->EditUsuario, Qt::Key_Backspace);
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
  V->EditUsuario->setText(QStringLiteral("   "));
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
}

TEST_F(AutenticacaoEtapa, EnteringTheUserCodeFieldDropsAsterisks) {
  auto *V = Abrir(0);
  ASSERT_NE(V, nullptr);
  const struct {
    const char *Antes;
    const char *Depois;
  } Casos[] = {{"*12*", "12"}, {"1*2", "12"}, {"*", "*"}, {" * ", " * "}, {"**", ""}, {"", ""}};
  for (const auto &C : Casos) {
    V->EditSenha->setFocus();
    V->EditUsuario->setText(QLatin1String(C.Antes));
    V->EditUsuario->setFocus();
    EXPECT_EQ(V->EditUsuario->text(), QLatin1String(C.Depois)) << C.Antes;
  }
}

TEST_F(AutenticacaoEtapa, EnterMovesFromCodeToPasswordToNext) {
  auto *V = Abrir(0);
  ASSERT_NE(V, nullptr);
  QTest::keyClicks(V->EditUsuario, QStringLiteral("7"));
  QTest::keyClick(V->EditUsuario, Qt::Key_Return);
  EXPECT_TRUE(V->EditSenha->hasFocus());
  EXPECT_TRUE(J->ButtonProximo->isEnabled()); // a user's stored password may be empty
  QTest::keyClicks(V->EditSenha, QStringLiteral("x"));
  QTest::keyClick(V->EditSenha, Qt::Key_Return);
  EXPECT_TRUE(J->ButtonProximo->hasFocus());
  EXPECT_TRUE(J.Mensagens().Mensagens().isEmpty());
}

TEST_F(AutenticacaoEtapa, WrongOrMissingInputIsHeldBackWithItsMessage) {
  const struct {
    const char *Codigo;
    const char *Senha;
    QString Mensagem;
  } Casos[] = {
      {"abc", "Segredo", AutenticacaoService::MensagemInformeUsuario}, // pasted text counts as 0
      {"0", "Segredo", AutenticacaoService::MensagemInformeUsuario},
      {"7", "segredo", AutenticacaoService::MensagemUsuarioInvalido},
      {"7", "Segredo ", AutenticacaoService::MensagemUsuarioInvalido},
      {"8", "x", AutenticacaoService::MensagemUsuarioInvalido},
      {"99", "Segredo", AutenticacaoService::MensagemUsuarioInvalido},
  };
  auto *V = Abrir(0);
  ASSERT_NE(V, nullptr);
  for (const auto &C : Casos) {
    J.Mensagens().Limpar();
    V->EditUsuario->setText(QLatin1String(C.Codigo));
    V->EditSenha->setText(QLatin1String(C.Senha));
    V->EditSenha->setFocus();
    // Besides the message, each refusal must return focus to the code field and leave the view's
    // user empty.
    EXPECT_FALSE(Proximo()) << C.Codigo << " " << C.Senha;
    EXPECT_EQ(Infos(), QStringList{C.Mensagem}) << C.Codigo << " " << C.Senha;
    EXPECT_TRUE(V->EditUsuario->hasFocus()) << C.Codigo;
    EXPECT_EQ(V->Usuario(), TUsuario());
  }
}

TEST_F(AutenticacaoEtapa, PastedTextIsRefusedWithoutContactingTheServer) {
  TServidor Morto = Servidor();
  // An address on the test network that the test treats as dead. Refusing pasted text before any
  // contact leaves only the Info message and no Error.
  Morto.IP = TestServers::Net() + QStringLiteral(".250");
  auto *V = Abrir(0, Morto);
  ASSERT_NE(V, nullptr);
  V->EditUsuario->setText(QStringLiteral("12a"));
  EXPECT_FALSE(Proximo());
  EXPECT_EQ(Infos(), QStringList{AutenticacaoService::MensagemInformeUsuario});
  EXPECT_TRUE(J.Mensagens().Textos(TTipo::Error).isEmpty());
}

TEST_F(AutenticacaoEtapa, RightCodeAndPasswordIdentifyTheUser) {
  auto *V = Abrir(0);
  ASSERT_NE(V, nullptr);
  V->EditUsuario->setText(QStringLiteral("7"));
  V->EditSenha->setText(QStringLiteral("Segredo"));
  // GetProsseguir runs the check without leaving the step, so the identified user can be read from
  // the view before Próximo.
  ASSERT_TRUE(V->GetProsseguir());
  EXPECT_EQ(V->Usuario().ID, 7);
  EXPECT_EQ(V->Usuario().Nome, QStringLiteral("MARIA"));
  EXPECT_FALSE(V->Usuario().UsuarioKAP);
  EXPECT_TRUE(J.Mensagens().Mensagens().isEmpty());
  ASSERT_TRUE(Proximo());
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa4_InformacoesAdicionais);
  EXPECT_EQ(J->Assistente().Sessao().Usuario().ID, 7);
  EXPECT_EQ(J->Assistente().Sessao().Usuario().Nome, QStringLiteral("MARIA"));
}

TEST_F(AutenticacaoEtapa, ServerErrorsReachTheWizardsErrorMessage) {
  // A database absent from the server: the failure must reach the Error presenter once and name
  // the database.
  auto *V = Abrir(0, Servidor(QStringLiteral("ui_ident_nao_existe")));
  ASSERT_NE(V, nullptr);
  V->EditUsuario->setText(QStringLiteral("7"));
  EXPECT_FALSE(Proximo());
  ASSERT_EQ(J.Mensagens().Textos(TTipo::Error).size(), 1);
  EXPECT_TRUE(J.Mensagens().Textos(TTipo::Error).first().contains(QStringLiteral("ui_ident_nao_existe")));
}

TEST_F(AutenticacaoEtapa, PasswordOfTheDayLayout) {
  auto *V = Abrir(1);
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(J->LabelTitulo()->text(), QStringLiteral("Passo 3 de 6 - Senha do dia para a instalação"));
  EXPECT_FALSE(V->LabelUsuario->isVisible());
  EXPECT_FALSE(V->EditUsuario->isVisible());
  EXPECT_EQ(V->LabelSenha->text(), QStringLiteral("Senha do dia"));
  EXPECT_EQ(V->LabelSenha->y(), V->LabelUsuario->y());
  EXPECT_EQ(V->EditSenha->y(), V->EditUsuario->y());
  EXPECT_TRUE(V->EditSenha->hasFocus());
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
  QTest::keyClicks(V->EditSenha, QStringLiteral("   "));
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
  QTest::keyClicks(V->EditSenha, QStringLiteral("A"));
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
  QTest::keyClick(V->EditSenha, Qt::Key_Return);
  EXPECT_TRUE(J->ButtonProximo->hasFocus());
}

TEST_F(AutenticacaoEtapa, PasswordOfTheDayIsCheckedAgainstTheServersTaxNumberAndDate) {
  auto *V = Abrir(1);
  ASSERT_NE(V, nullptr);
  // An arbitrary password is refused. The view has still loaded the server's CNPJ and its date at
  // midnight, used below.
  V->EditSenha->setText(QStringLiteral("0011223344"));
  EXPECT_FALSE(Proximo());
  EXPECT_EQ(Infos(), QStringList{AutenticacaoService::MensagemSenhaDoDiaInvalida});
  EXPECT_TRUE(V->EditSenha->hasFocus());
  EXPECT_EQ(V->CNPJ(), CNPJ);
  EXPECT_EQ(V->DataServidor().time(), QTime(0, 0));

  const QDate Data = V->DataServidor().date();
  // The passwords generated for the day before and the day after are refused, so only the server's
  // date counts.
  for (const QDate &Errada : {Data.addDays(-1), Data.addDays(1)}) {
    J.Mensagens().Limpar();
    V->EditSenha->setText(TLoginConfigSistemaHelper::GerarSenhaDigitada(CNPJ, Errada));
    EXPECT_FALSE(Proximo());
    EXPECT_EQ(Infos(), QStringList{AutenticacaoService::MensagemSenhaDoDiaInvalida});
  }
  J.Mensagens().Limpar();
  // The right password in lower case with surrounding spaces is accepted, so the check trims the
  // input and ignores case.
  V->EditSenha->setText(QStringLiteral("  ") +
                        TLoginConfigSistemaHelper::GerarSenhaDigitada(CNPJ, Data).toLower() +
                        QStringLiteral(" "));
  J.Alterar([&](TDadosAssistente &D) { // whatever an earlier identification left
    D.Sessao.DefinirUsuario({99, QStringLiteral("OUTRO"), QString(), false});
  });
  ASSERT_TRUE(Proximo());
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa4_InformacoesAdicionais);
  EXPECT_EQ(J->Assistente().Sessao().Usuario(), TUsuario()); // the maker's team stays anonymous
  EXPECT_TRUE(Infos().isEmpty());
}

} // namespace
