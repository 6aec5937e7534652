// The identification checks against a real store database: user code and password
// against `usuario`, and the tax number and date behind the password of the day.
#include "Service/Autenticacao.h"
#include "Exceptions.h"
#include "Lib/UConnectionInfoClass.h"
#include "Lib/UIdentificacaoServidorClass.h"
#include "Lib/ULoginConfigSistemaHelper.h"
#include "support/ConfiguracaoRetaguarda.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace ConfiguracaoRetaguarda;

// Both databases are created once per suite. The first has a server identification row and the
// users; the second has no identification, only extra branches.
const QString Banco = QStringLiteral("db_ident_auth");
const QString BancoSemIdentificacao = QStringLiteral("db_ident_sem_id");

// A root connection to the general test server for the given database.
TServidor Servidor(const QString &Database) {
  TServidor S;
  S.IP = TestServers::Address(TestServers::Geral);
  S.Database = Database;
  S.Usuario = QStringLiteral("root");
  S.Senha = TestServers::RootPassword(TestServers::Geral);
  return S;
}

class AutenticacaoTest : public ::testing::Test {
protected:
  // Rows give code, name and password, then apagado and status where present. The cases below
  // depend on user 2 being deleted, 3 and 4 having status N and NULL, 5 having no password and 6
  // having apagado NULL.
  static void SetUpTestSuite() {
    Fixtures::BancoLoja Loja;
    Loja.Usuarios = {
        {1, QStringLiteral("ANA"), QStringLiteral("Segredo1")},
        {2, QStringLiteral("APAGADO"), QStringLiteral("x"), QStringLiteral("S")},
        {3, QStringLiteral("INATIVO"), QStringLiteral("x"), QStringLiteral("N"), QStringLiteral("N")},
        {4, QStringLiteral("SEM STATUS"), QStringLiteral("x"), QStringLiteral("N"), QVariant()},
        {5, QStringLiteral("SEM SENHA"), QString()},
        {6, QStringLiteral("APAGADO NULO"), QStringLiteral("x"), QVariant()},
    };
    Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Loja);

    Fixtures::BancoLoja SemId;
    SemId.IdentificacaoServidor = false;
    // Branches 2 and 12 hold the tax numbers the branch-code lookups must return. Branch 2's
    // number is formatted, and it comes back exactly as stored.
    SemId.OutrasFiliais = {{2, QStringLiteral("FILIAL DOIS"), QStringLiteral("22.333.444/0001-55")},
                           {12, QStringLiteral("FILIAL DOZE"), QStringLiteral("12121212000112")}};
    Fixtures::CriarBancoLoja(TestServers::Geral, BancoSemIdentificacao, SemId);
  }
  // Frees what the identification and connection info hold, so a value read in one test cannot
  // carry into the next.
  void TearDown() override {
    TIdentificacaoServidor::Liberar();
    TConnectionInfo::Liberar();
  }

  // Each test gets its own fake platform, and its ExeDir is where the configuration files are
  // written.
  FakePlatformGuard Fake;
};

TEST_F(AutenticacaoTest, UserCodeAndPasswordAgainstTheUserTable) {
  const struct {
    qint32 Codigo;
    const char *Senha;
    bool Aceito;
    const char *Caso;
  } Casos[] = {
      {1, "Segredo1", true, "right password"},
      {1, "segredo1", false, "letter case differs"},
      {1, "Segredo1 ", false, "trailing blank"},
      {1, " Segredo1", false, "leading blank"},
      {1, "", false, "empty password"},
      {2, "x", false, "deleted user"},
      {3, "x", false, "status N"},
      {4, "x", false, "status NULL"},
      {5, "", true, "empty stored password, empty field"},
      {5, " ", false, "empty stored password, a blank typed"},
      {6, "x", false, "apagado NULL"},
      {99, "x", false, "unknown code"},
  };
  for (const auto &C : Casos) {
    TUsuario Usuario;
    // The user starts out non-default, so the test can see that a refusal empties it and that
    // UsuarioKAP always ends up false.
    Usuario.ID = 77;
    Usuario.UsuarioKAP = true;
    // The password comparison is exact: case and surrounding blanks count. Users that are deleted,
    // have status N, or have NULL in either column are refused.
    const bool Aceito =
        AutenticacaoService::ValidarUsuario(Servidor(Banco), C.Codigo, QString::fromUtf8(C.Senha), Usuario);
    EXPECT_EQ(Aceito, C.Aceito) << C.Caso;
    EXPECT_FALSE(Usuario.UsuarioKAP) << C.Caso;
    if (!C.Aceito) {
      EXPECT_EQ(Usuario, TUsuario()) << C.Caso;
    }
  }
  TUsuario Ana;
  ASSERT_TRUE(AutenticacaoService::ValidarUsuario(Servidor(Banco), 1, QStringLiteral("Segredo1"), Ana));
  EXPECT_EQ(Ana.ID, 1);
  EXPECT_EQ(Ana.Nome, QStringLiteral("ANA"));
  EXPECT_EQ(Ana.Senha, QStringLiteral("Segredo1"));
}

// What both front ends take before asking the server: any password for a user of the
// retail system (the empty one too: user 5 above has none), a non-blank one for the
// password of the day.
TEST_F(AutenticacaoTest, APasswordIsEnoughToAskTheServerWith) {
  // For a retail-system user (false), any text is enough, empty and blank included. For the
  // password of the day (true), the text must contain something other than blanks.
  for (const char *Senha : {"", " ", "Segredo1"})
    EXPECT_TRUE(AutenticacaoService::SenhaInformada(false, QString::fromUtf8(Senha))) << Senha;
  for (const char *Senha : {"", " ", "\t"})
    EXPECT_FALSE(AutenticacaoService::SenhaInformada(true, QString::fromUtf8(Senha))) << Senha;
  EXPECT_TRUE(AutenticacaoService::SenhaInformada(true, QStringLiteral(" 0A1B ")));
}

TEST_F(AutenticacaoTest, TypedUserCodes) {
  const struct {
    const char *Texto;
    qint32 Codigo;
  } Casos[] = {{"12", 12}, {"007", 7}, {"abc", 0}, {"1a", 0},
               {"", 0},    {"  ", 0},  {"1 2", 0}, {"99999999999", 0}};
  // Only all-digit text that fits in qint32 is read. Letters, inner or only blanks, empty text and
  // overflow all give 0.
  for (const auto &C : Casos)
    EXPECT_EQ(AutenticacaoService::CodigoUsuario(QString::fromUtf8(C.Texto)), C.Codigo) << C.Texto;
  // The statement carries the filters itself: apagado = "N" and status <> "N", with the code
  // written in as a number.
  EXPECT_EQ(
      AutenticacaoService::SqlUsuario(12),
      QStringLiteral("SELECT usuario_id, nome, senha FROM usuario WHERE usuario_id = 12 AND apagado = \"N\" "
                     "AND status <> \"N\";"));
}

TEST_F(AutenticacaoTest, ServerErrorsPropagate) {
  TUsuario Usuario;
  try {
    AutenticacaoService::ValidarUsuario(Servidor(QStringLiteral("db_ident_nao_existe")), 1, QString(),
                                        Usuario);
    FAIL() << "no error";
  } catch (const EDAError &E) {
    // 1049 is the MySQL and MariaDB error for an unknown database.
    EXPECT_EQ(E.ErrorCode(), 1049);
  }
  QString CNPJ;
  QDateTime Data;
  EXPECT_THROW(
      AutenticacaoService::RecuperarCNPJData(Servidor(QStringLiteral("db_ident_nao_existe")), CNPJ, Data),
      EDAError);
}

TEST_F(AutenticacaoTest, TaxNumberFromTheServerIdentificationAndTheServerDate) {
  QString CNPJ;
  // The call must overwrite Data with the server's date at midnight. Up to one day of difference
  // from the local date is allowed.
  QDateTime Data = QDateTime(QDate(2000, 1, 1), QTime(12, 0));
  AutenticacaoService::RecuperarCNPJData(Servidor(Banco), CNPJ, Data);
  EXPECT_EQ(CNPJ, QStringLiteral("12345678000195"));
  EXPECT_EQ(Data.time(), QTime(0, 0));
  EXPECT_LE(qAbs(Data.date().daysTo(QDate::currentDate())), 1);
}

TEST_F(AutenticacaoTest, NothingIsReadAgainOnceTheTaxNumberIsKnown) {
  TServidor Morto = Servidor(Banco);
  // Nothing listens at this address, so any attempt to read would fail or change the values the
  // test checks.
  Morto.IP = TestServers::Net() + QStringLiteral(".250"); // nothing listens there
  QString CNPJ = QStringLiteral("11222333000144");
  const QDateTime Antes(QDate(2024, 3, 15), QTime(9, 0));
  QDateTime Data = Antes;
  AutenticacaoService::RecuperarCNPJData(Morto, CNPJ, Data);
  EXPECT_EQ(CNPJ, QStringLiteral("11222333000144"));
  EXPECT_EQ(Data, Antes);
}

TEST_F(AutenticacaoTest, WithoutIdentificationTheBranchCodeOfTheRetailConfigurationIsUsed) {
  const struct {
    const char *CodLogica; // nullptr: no sistema_kap.ini at all
    const char *CNPJ;
  } Casos[] = {
      {nullptr, ""}, // branch code "0": no such branch
      {"2", "22.333.444/0001-55"},
      {"1", "12345678000195"},
      {"0 OR 1=1", ""},                               // bound as a value, never part of the statement
      {"2; DROP TABLE filial", "22.333.444/0001-55"}, // the server reads the text as the number 2
  };
  for (const auto &C : Casos) {
    // The file is removed before every case, so a case that writes none really runs without one.
    QFile::remove(Fake.ExeDir() + QStringLiteral("sistema_kap.ini"));
    if (C.CodLogica)
      GravarSistemaKap(Fake.ExeDir(), QStringLiteral("FilialMatriz"), QStringLiteral("CodLogica"),
                       QLatin1String(C.CodLogica));
    QString CNPJ;
    QDateTime Data;
    AutenticacaoService::RecuperarCNPJData(Servidor(BancoSemIdentificacao), CNPJ, Data);
    EXPECT_EQ(CNPJ, QLatin1String(C.CNPJ)) << (C.CodLogica ? C.CodLogica : "(no file)");
    EXPECT_EQ(Data.time(), QTime(0, 0));
  }
  auto Conn = TestServers::Admin(TestServers::Geral, BancoSemIdentificacao);
  // The table must still hold its three branches after the case with the DROP TABLE text.
  EXPECT_EQ(TDatabase::GetValue(*Conn, QStringLiteral("SELECT COUNT(*) FROM filial")).toInt(), 3);
}

TEST_F(AutenticacaoTest, UsaFisLogicaTakesTheBranchOfTheIdentificationThatConnectionConfPointsAt) {
  // connection.conf points at a store database identified as branch 12; the chosen
  // server's own database has no identification row.
  Fixtures::BancoLoja Doze;
  // Cgc is NULL here, so the expected tax number, 12121212000112, is branch 12's row among the
  // chosen database's branches. CodLogica 2 is also set and must not be used.
  Doze.FilialId = 12;
  Doze.Cgc = QVariant();
  Fixtures::CriarBancoLoja(TestServers::Geral, QStringLiteral("db_ident_doze"), Doze);
  GravarConnectionConf(Fake.ExeDir(),
                       {TestServers::Address(TestServers::Geral), QStringLiteral("db_ident_doze"),
                        QStringLiteral("root"), TestServers::RootPassword(TestServers::Geral)});
  GravarSistemaKap(Fake.ExeDir(), QStringLiteral("FilialMatriz"), QStringLiteral("usa_fislogica"), "1");
  GravarSistemaKap(Fake.ExeDir(), QStringLiteral("FilialMatriz"), QStringLiteral("CodLogica"), "2");
  QString CNPJ;
  QDateTime Data;
  AutenticacaoService::RecuperarCNPJData(Servidor(BancoSemIdentificacao), CNPJ, Data);
  EXPECT_EQ(CNPJ, QStringLiteral("12121212000112"));
}

TEST_F(AutenticacaoTest, PasswordOfTheDayWithTheServersTaxNumberAndDate) {
  QString CNPJ;
  QDateTime Data;
  AutenticacaoService::RecuperarCNPJData(Servidor(Banco), CNPJ, Data);
  // The generated password is accepted on the same date only; a day before or after refuses it.
  const QString Digitada = TLoginConfigSistemaHelper::GerarSenhaDigitada(CNPJ, Data.date());
  EXPECT_TRUE(TLoginConfigSistemaHelper::IsSenhaDoDia(CNPJ, Data, Digitada));
  EXPECT_FALSE(TLoginConfigSistemaHelper::IsSenhaDoDia(CNPJ, Data.addDays(1), Digitada));
  EXPECT_FALSE(TLoginConfigSistemaHelper::IsSenhaDoDia(CNPJ, Data.addDays(-1), Digitada));
}

} // namespace
