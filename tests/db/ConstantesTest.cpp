// The mail settings read from the store's database.
#include "Helper/Constantes.h"
#include "Exceptions.h"
#include "Formatos/Crypt.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

namespace {

// The store database for every test here is built under this one name through Loja, and only
// MissingTableFailsExceptForThePassword drops it at its end.
const QString Banco = QStringLiteral("db_constantes");

// Builds the store database with at most one mail row: a null Email leaves the table empty, and
// Tabela false leaves the mail table out entirely. Returns an administrator connection opened on
// that database.
TConnectionPtr Loja(const std::optional<Fixtures::LinhaEmail> &Email, bool Tabela = true) {
  Fixtures::BancoLoja L;
  L.Email = Email;
  L.TabelaEmail = Tabela;
  Fixtures::CriarBancoLoja(TestServers::Geral, Banco, L);
  return TestServers::Admin(TestServers::Geral, Banco);
}

TEST(ConstantesTest, MailSettingsOfTheFirstRow) {
  Fixtures::LinhaEmail E;
  E.Host = QStringLiteral("smtp.loja.com.br");
  // The port is stored as text with spaces around it, and GetSMTPPorta still gives 587, so the
  // reading ignores the spaces before converting.
  E.Porta = QStringLiteral(" 587 ");
  E.Email = QStringLiteral("avisos@loja.com.br");
  // The password is stored encrypted with the shared password key, and GetSMTPSenha must give back
  // the plain text, quote and backslash included.
  E.Senha = Crypt(QStringLiteral("E"), QStringLiteral("s3gr3do'\\"), ChaveSenhas());
  E.UtilizaCriptografia = QStringLiteral("S");
  // The column value "T" selects tcSomenteTLS, while the AsString reader hands back the raw column
  // text.
  E.TipoCriptografia = QStringLiteral("T");
  TConnectionPtr C = Loja(E);
  EXPECT_EQ(TConstantesKapClass::GetSMTPEmpresa(*C), QStringLiteral("smtp.loja.com.br"));
  EXPECT_EQ(TConstantesKapClass::GetSMTPPorta(*C), 587);
  EXPECT_EQ(TConstantesKapClass::GetSMTPUsuario(*C), QStringLiteral("avisos@loja.com.br"));
  EXPECT_EQ(TConstantesKapClass::GetSMTPSenha(*C), QStringLiteral("s3gr3do'\\"));
  EXPECT_TRUE(TConstantesKapClass::GetSMTPUtilizaCriptografia(*C));
  EXPECT_EQ(TConstantesKapClass::GetSMTPTipoCriptografia(*C), TTipoCrypt::tcSomenteTLS);
  EXPECT_EQ(TConstantesKapClass::GetSMTPTipoCriptografiaAsString(*C), QStringLiteral("T"));
}

TEST(ConstantesTest, NullsAndOddValues) {
  Fixtures::LinhaEmail E;
  E.Host = QVariant();
  // A port that is not a number reads as 0 rather than failing.
  E.Porta = QStringLiteral("abc");
  E.Email = QVariant();
  // A password that cannot be decrypted reads as an empty string, without an exception.
  E.Senha = QStringLiteral("não é hexadecimal");
  E.UtilizaCriptografia = QVariant();
  // A lowercase "t" does not select tcSomenteTLS and falls back to tcAmbos, so the type match is
  // case-sensitive; the raw text still comes back as "t".
  E.TipoCriptografia = QStringLiteral("t");
  TConnectionPtr C = Loja(E);
  EXPECT_EQ(TConstantesKapClass::GetSMTPEmpresa(*C), QString());
  EXPECT_EQ(TConstantesKapClass::GetSMTPPorta(*C), 0);
  EXPECT_EQ(TConstantesKapClass::GetSMTPUsuario(*C), QString());
  EXPECT_EQ(TConstantesKapClass::GetSMTPSenha(*C), QString());
  EXPECT_FALSE(TConstantesKapClass::GetSMTPUtilizaCriptografia(*C));
  EXPECT_EQ(TConstantesKapClass::GetSMTPTipoCriptografia(*C), TTipoCrypt::tcAmbos);
  EXPECT_EQ(TConstantesKapClass::GetSMTPTipoCriptografiaAsString(*C), QStringLiteral("t"));
}

TEST(ConstantesTest, NoRowGivesEmptyValues) {
  // With no row at all, every getter gives the same defaults as a row full of NULLs.
  TConnectionPtr C = Loja(std::nullopt);
  EXPECT_EQ(TConstantesKapClass::GetSMTPEmpresa(*C), QString());
  EXPECT_EQ(TConstantesKapClass::GetSMTPPorta(*C), 0);
  EXPECT_EQ(TConstantesKapClass::GetSMTPSenha(*C), QString());
  EXPECT_FALSE(TConstantesKapClass::GetSMTPUtilizaCriptografia(*C));
  EXPECT_EQ(TConstantesKapClass::GetSMTPTipoCriptografia(*C), TTipoCrypt::tcAmbos);
}

// Without the table every operation fails with the server's error, except the password.
TEST(ConstantesTest, MissingTableFailsExceptForThePassword) {
  TConnectionPtr C = Loja(std::nullopt, false);
  // The password getter is called first and gives an empty string even though the table is
  // missing; the other getters then throw.
  EXPECT_EQ(TConstantesKapClass::GetSMTPSenha(*C), QString());
  try {
    TConstantesKapClass::GetSMTPEmpresa(*C);
    FAIL() << "no error";
  } catch (const std::exception &Erro) {
    EXPECT_TRUE(TDatabase::IsTableNotExists(Erro));
  }
  EXPECT_THROW(TConstantesKapClass::GetSMTPPorta(*C), EDAError);
  EXPECT_THROW(TConstantesKapClass::GetSMTPUtilizaCriptografia(*C), EDAError);
  TestServers::DropDatabase(TestServers::Geral, Banco);
}

} // namespace
