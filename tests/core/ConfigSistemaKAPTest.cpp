// sistema_kap.ini and connection.conf beside the running program, as the branch lookup
// reads them. The program "lives" in the fake platform's folder.
#include "Formatos/Crypt.h"
#include "Formatos/IniFile.h"
#include "Lib/UConfigSistemaKAP.h"
#include "Lib/UConnectionInfoClass.h"
#include "support/FakePlatform.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// TearDown calls Liberar because the connection info is kept after its first read.
// LocalhostInAnyCaseIsThisComputersAddress shows a rewritten file is read again only after
// Liberar.
class ConfigSistemaKAPTest : public ::testing::Test {
protected:
  void TearDown() override { TConnectionInfo::Liberar(); }

  // The getters are expected to see values written through this TIniFile right away, since each
  // table row writes and then reads.
  TIniFile SistemaKap() const { return TIniFile(Fake.ExeDir() + QStringLiteral("sistema_kap.ini")); }
  // A failing ASSERT here returns only from this helper, and the test goes on to read whatever
  // file is there.
  void GravarConnectionConf(const QByteArray &Conteudo) const {
    QFile Arquivo(Fake.ExeDir() + QStringLiteral("connection.conf"));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write(Conteudo);
  }

  FakePlatformGuard Fake;
};

TEST_F(ConfigSistemaKAPTest, FileNamesAreBesideTheProgram) {
  EXPECT_EQ(TConfigSistemaKAP::NomeArquivo(), Fake.ExeDir() + QStringLiteral("sistema_kap.ini"));
  EXPECT_EQ(TConnectionInfo::NomeArquivo(), Fake.ExeDir() + QStringLiteral("connection.conf"));
}

// Reading without the file gives these defaults and does not create the file. The branch code
// comes back as the string "0" inside the QVariant.
TEST_F(ConfigSistemaKAPTest, WithoutTheFileTheBranchCodeIsZero) {
  EXPECT_EQ(TConfigSistemaKAP::GetCodFisica(), QVariant(QStringLiteral("0")));
  EXPECT_EQ(TConfigSistemaKAP::GetUsuario(), QStringLiteral("root"));
  EXPECT_EQ(TConfigSistemaKAP::GetSenha(), SenhaPadrao());
  EXPECT_EQ(TConfigSistemaKAP::GetHostnameLocal(), QString());
  EXPECT_EQ(TConfigSistemaKAP::GetCor(), 0);
  EXPECT_FALSE(QFile::exists(TConfigSistemaKAP::NomeArquivo()));
}

// CodLogica is used whenever usa_fislogica is anything but exactly "1": "01", "yes", " 1x" and a
// missing key all take it. A missing CodLogica gives "0", and text that is not a number is
// returned unchanged.
TEST_F(ConfigSistemaKAPTest, BranchCodeFromCodLogicaUnlessUsaFisLogicaIsExactlyOne) {
  const struct {
    const char *UsaFisLogica; // nullptr: key missing
    const char *CodLogica;
    const char *Esperado;
  } Casos[] = {
      {"0", "7", "7"},     {"yes", "7", "7"},   {"01", "7", "7"},    {" 1x", "7", "7"},
      {nullptr, "7", "7"}, {"0", nullptr, "0"}, {"0", "abc", "abc"},
  };
  for (const auto &C : Casos) {
    // Removes the file on each row so keys from the previous row do not linger.
    QFile::remove(TConfigSistemaKAP::NomeArquivo());
    TIniFile Ini = SistemaKap();
    Ini.WriteString(QStringLiteral("ip"), QStringLiteral("local"), QStringLiteral("10.0.0.1"));
    if (C.UsaFisLogica)
      Ini.WriteString(QStringLiteral("FilialMatriz"), QStringLiteral("usa_fislogica"),
                      QLatin1String(C.UsaFisLogica));
    if (C.CodLogica)
      Ini.WriteString(QStringLiteral("FilialMatriz"), QStringLiteral("CodLogica"),
                      QLatin1String(C.CodLogica));
    EXPECT_EQ(TConfigSistemaKAP::GetCodFisica().toString(), QLatin1String(C.Esperado))
        << (C.UsaFisLogica ? C.UsaFisLogica : "(none)");
  }
}

// Valid ciphertext is deciphered. Text that is not hex, text too short, and a missing key give
// SenhaPadrao(), while an empty or blank value gives an empty password, not the default.
TEST_F(ConfigSistemaKAPTest, StoredPasswordOfTheIpSection) {
  const struct {
    const char *Caso;
    QString Gravada; // null: key missing
    QString Esperada;
  } Casos[] = {
      {"enciphered", Crypt(QStringLiteral("E"), QStringLiteral("outra$senha"), ChaveSenhas()),
       QStringLiteral("outra$senha")},
      {"not hexadecimal", QStringLiteral("XYZW"), SenhaPadrao()},
      {"too short", QStringLiteral("AB"), SenhaPadrao()},
      {"blank", QStringLiteral("  "), QString()},
      {"empty", QStringLiteral(""), QString()},
      {"missing", QString(), SenhaPadrao()},
  };
  for (const auto &C : Casos) {
    QFile::remove(TConfigSistemaKAP::NomeArquivo());
    TIniFile Ini = SistemaKap();
    Ini.WriteString(QStringLiteral("ip"), QStringLiteral("database"), QStringLiteral("loja"));
    if (!C.Gravada.isNull())
      Ini.WriteString(QStringLiteral("ip"), QStringLiteral("senha"), C.Gravada);
    EXPECT_EQ(TConfigSistemaKAP::GetSenha(), C.Esperada) << C.Caso;
  }
  // Reads the database of the file left by the last row.
  EXPECT_EQ(TConfigSistemaKAP::GetDatabase(), QStringLiteral("loja"));
}

// Section and key names match in any case: GetHostnameLocal finds a key written as
// IP/HOSTNAME_LOCAL. The colour is parsed as an integer.
TEST_F(ConfigSistemaKAPTest, IpSectionAndThemeColour) {
  TIniFile Ini = SistemaKap();
  Ini.WriteString(QStringLiteral("IP"), QStringLiteral("HOSTNAME_LOCAL"), QStringLiteral("servidor-loja"));
  Ini.WriteString(QStringLiteral("ip"), QStringLiteral("usuario"), QStringLiteral("caixa"));
  Ini.WriteString(QStringLiteral("venda"), QStringLiteral("cor"), QStringLiteral("8421504"));
  EXPECT_EQ(TConfigSistemaKAP::GetHostnameLocal(), QStringLiteral("servidor-loja"));
  EXPECT_EQ(TConfigSistemaKAP::GetUsuario(), QStringLiteral("caixa"));
  EXPECT_EQ(TConfigSistemaKAP::GetCor(), 8421504);
}

// Values are decoded two digits at a time. A trailing odd digit is dropped, one non-hex pair
// empties the whole value, and a TipoBanco with a trailing blank is not recognised. TipoTerminal
// defaults to ttBalcao, and the folder is the program's.
TEST_F(ConfigSistemaKAPTest, ConnectionConfValuesAreDecodedPairByPair) {
  GravarConnectionConf("[connection]\r\n"
                       "DatabaseIP=3139322E3136382E302E3130\r\n"
                       "MacAdress=4142434445464748494A4B4C\r\n"
                       "CodFisica=3132\r\n"
                       "Databasename=6C6F6A61\r\n"
                       "Usuario=726F6F7\r\n"  // odd: last digit lost
                       "Senha=73656E6G61\r\n" // non-hex pair: empty
                       "Name=43414958413031\r\n"
                       "Cnpj=\r\n"
                       "TipoBanco=4D41524941444220\r\n" // "MARIADB " with a blank
                       "HostnameLocal=6C6F63616C\r\n");
  const TConnectionInfo &Info = TConnectionInfo::getConnectionInfo();
  EXPECT_EQ(Info.GetDatabaseIP(), QStringLiteral("192.168.0.10"));
  EXPECT_EQ(Info.GetMacAdress(), QStringLiteral("ABCDEFGHIJKL"));
  EXPECT_EQ(Info.GetCodFisica(), 12);
  EXPECT_EQ(Info.GetDatabasename(), QStringLiteral("loja"));
  EXPECT_EQ(Info.GetUsuario(), QStringLiteral("roo"));
  EXPECT_EQ(Info.GetSenha(), QString());
  EXPECT_EQ(Info.GetNomeComputador(), QStringLiteral("CAIXA01"));
  EXPECT_EQ(Info.GetCnpj(), QString());
  EXPECT_EQ(Info.GetTipoBanco(), TTipoBanco::tbIndefinido);
  EXPECT_EQ(Info.GetHostnameLocal(), QStringLiteral("local"));
  EXPECT_EQ(Info.GetTipoTerminal(), TTipoTerminal::ttBalcao);
  EXPECT_EQ(Info.GetDiretorio(), Fake.ExeDir());
}

// The section and key names are matched in any case. A CodFisica that decodes to a non-integer
// gives 0, and an absent DatabaseIP gives empty.
TEST_F(ConfigSistemaKAPTest, ConnectionConfOddCases) {
  GravarConnectionConf("[CONNECTION]\r\ncodfisica=3132613\r\ntipobanco=6D7973716C38\r\n");
  const TConnectionInfo &Info = TConnectionInfo::getConnectionInfo();
  EXPECT_EQ(Info.GetCodFisica(), 0); // "12a" is not an integer
  EXPECT_EQ(Info.GetTipoBanco(), TTipoBanco::tbMySql8);
  EXPECT_EQ(Info.GetDatabaseIP(), QString());
}

// A missing file gives empty values, 0 and tbIndefinido, with no error.
TEST_F(ConfigSistemaKAPTest, MissingConnectionConfGivesEmptySettings) {
  const TConnectionInfo &Info = TConnectionInfo::getConnectionInfo();
  EXPECT_EQ(Info.GetDatabaseIP(), QString());
  EXPECT_EQ(Info.GetCodFisica(), 0);
  EXPECT_EQ(Info.GetTipoBanco(), TTipoBanco::tbIndefinido);
}

// "localhost" in any letter case becomes the last address the fake platform lists. A trailing dot
// stops the match, and with no addresses the name is kept. Liberar comes before each new file
// because the first read is kept.
TEST_F(ConfigSistemaKAPTest, LocalhostInAnyCaseIsThisComputersAddress) {
  Fake->Addresses = {"10.1.2.3", "10.9.9.9"}; // the computer's own is the last
  for (const char *Hex : {"6C6F63616C686F7374", "4C4F43414C484F5354", "4C6F63616C486F7374"}) {
    TConnectionInfo::Liberar();
    GravarConnectionConf(QByteArray("[connection]\r\nDatabaseIP=") + Hex + "\r\n");
    EXPECT_EQ(TConnectionInfo::getConnectionInfo().GetDatabaseIP(), QStringLiteral("10.9.9.9")) << Hex;
  }
  TConnectionInfo::Liberar();
  GravarConnectionConf("[connection]\r\nDatabaseIP=6C6F63616C686F73742E\r\n"); // "localhost."
  EXPECT_EQ(TConnectionInfo::getConnectionInfo().GetDatabaseIP(), QStringLiteral("localhost."));
  TConnectionInfo::Liberar();
  Fake->Addresses.clear(); // the host name does not resolve: the name stays
  GravarConnectionConf("[connection]\r\nDatabaseIP=6C6F63616C686F7374\r\n");
  EXPECT_EQ(TConnectionInfo::getConnectionInfo().GetDatabaseIP(), QStringLiteral("localhost"));
}

} // namespace
