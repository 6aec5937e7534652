// The three configuration files of a terminal folder, byte for byte.
#include "Service/ConfFiles.h"
#include "Exceptions.h"
#include "Formatos/Ansi.h"
#include "Formatos/Crypt.h"
#include "Formatos/IniFile.h"
#include "support/ArquivosDeTeste.h"
#include "support/FakePlatform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file fails the
// byte comparisons instead of throwing.
QByteArray Ler(const QString &Caminho) {
  QFile F(Caminho);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

using ArquivosDeTeste::Gravar;

// Encodes Latin-1 bytes as two uppercase hex digits each. It matches TConfFiles::StringToHex only
// for characters up to U+00FF: the table in EachCodeUnitBecomesUpperCaseHexadecimal shows U+0100
// becoming "100". It is used here only for the ASCII defaults.
QString Hex(const QString &Texto) { return QString::fromLatin1(Texto.toLatin1().toHex().toUpper()); }

// Each test adjusts Servidor if it needs to, then calls Criar. The computer name, the single
// adapter and the server record set in SetUp are the sources of every value the expected file
// texts hold.
class ConfFiles : public ::testing::Test {
protected:
  // The computer name and the adapter's hardware address feed the Name and MacAdress keys of
  // connection.conf. mkpath must succeed first because CreateConfFiles writes into Dir.
  void SetUp() override {
    Fake->Computer = "CAIXA-01";
    Platform::TNetAdapter A;
    A.Description = "eth0";
    A.HardwareAddress = {0x02, 0xfc, 0x00, 0x00, 0x00, 0x01};
    Fake->Adapters = {A};
    Dir = Fake.Root() + "SistemaKAP_ret/";
    ASSERT_TRUE(QDir().mkpath(Dir));
    Servidor.IP = "192.168.0.10";
    Servidor.Database = "loja_centro";
    Servidor.Usuario = "gerente";
    Servidor.Senha = "s3nh@";
    Servidor.Filial.ID = 12;
    Servidor.Filial.CNPJ = "12345678000195";
  }

  // Builds a new TConfFiles on every call, so calling it twice in one test runs a second time over
  // the files the first run left behind.
  void Criar() {
    TConfFiles Conf;
    Conf.SetServidor(Servidor);
    Conf.SetAtalhos(TAtalhos::Todos());
    Conf.SetDir(Dir);
    Conf.CreateConfFiles();
  }

  FakePlatformGuard Fake;
  QString Dir;
  TServidor Servidor;
};

// The whole file is compared byte for byte. Any change to the key order, the key spelling
// (MacAdress included), the CRLF endings or the hex encoding of a value breaks it.
TEST_F(ConfFiles, ConnectionConfHoldsEveryValueInHexadecimal) {
  Criar();
  const QByteArray Esperado = "[connection]\r\n"
                              "DatabaseIP=3139322E3136382E302E3130\r\n"
                              "MacAdress=303246433030303030303031\r\n"
                              "CodFisica=3132\r\n"
                              "Databasename=6C6F6A615F63656E74726F\r\n"
                              "Usuario=676572656E7465\r\n"
                              "Senha=73336E6840\r\n"
                              "Name=43414958412D3031\r\n"
                              "Cnpj=3132333435363738303030313935\r\n";
  EXPECT_EQ(Ler(Dir + "connection.conf"), Esperado);
}

// The hash key must be the lowercase MD5 of connection.conf as it ends up on disk, so
// connection.conf has to be complete before it is hashed. The password is 12 uppercase hex digits:
// one starting byte (2 digits) plus two digits for each of its 5 characters.
TEST_F(ConfFiles, SistemaKapIniCarriesTheChecksumAndTheCipheredPassword) {
  Criar();
  const QString Hash = QString::fromLatin1(
      QCryptographicHash::hash(Ler(Dir + "connection.conf"), QCryptographicHash::Md5).toHex());
  const TIniFile Ini(Dir + "sistema_kap.ini");
  const QString Senha = Ini.ReadString("ip", "senha", "");
  EXPECT_EQ(Senha.size(), 2 + 2 * 5);
  EXPECT_EQ(Senha, Senha.toUpper());
  EXPECT_EQ(Crypt("D", Senha, ChaveSenhas()), QStringLiteral("s3nh@"));
  // The senha line is taken from the file itself because its cipher differs on each run. Every
  // other line is fixed, and CodFisica and CodLogica both come from Filial.ID.
  const QByteArray Esperado = "[ip]\r\n"
                              "local=192.168.0.10\r\n"
                              "database=loja_centro\r\n"
                              "hash=" +
                              Hash.toLatin1() +
                              "\r\n"
                              "senha=" +
                              Senha.toLatin1() +
                              "\r\n"
                              "[FilialMatriz]\r\n"
                              "CodFisica=12\r\n"
                              "CodLogica=12\r\n"
                              "[relatorios]\r\n"
                              "homologacao=0\r\n"
                              "[Orator]\r\n"
                              "fontes=1\r\n"
                              "[venda]\r\n"
                              "check9=1\r\n"
                              "check11=0\r\n"
                              "check12=0\r\n"
                              "check13=0\r\n";
  EXPECT_EQ(Ler(Dir + "sistema_kap.ini"), Esperado);
  EXPECT_EQ(Hash.size(), 32);
  EXPECT_EQ(Hash, Hash.toLower());
}

// chopped(2) removes the final CRLF, and split('\n') leaves the '\r' on the first line, which is
// why Linhas[0] is chopped once more. Both lines are ANSI text ciphered with ChaveConfVenda, and
// the first one is uppercase.
TEST_F(ConfFiles, ConfVemarHasTwoCipheredAnsiLines) {
  Criar();
  const QByteArray Bytes = Ler(Dir + "conf_vemar.ini");
  ASSERT_TRUE(Bytes.endsWith("\r\n"));
  const QList<QByteArray> Linhas = Bytes.chopped(2).split('\n');
  ASSERT_EQ(Linhas.size(), 2);
  ASSERT_TRUE(Linhas[0].endsWith('\r'));
  const QString Linha1 = FromAnsi(Linhas[0].chopped(1));
  const QString Linha2 = FromAnsi(Linhas[1]);
  EXPECT_EQ(Linha1, Linha1.toUpper());
  EXPECT_EQ(Crypt("D", Linha1, ChaveConfVenda()), QStringLiteral("[venda]"));
  EXPECT_EQ(Crypt("D", Linha2, ChaveConfVenda()), QStringLiteral("caixa=1"));
}

// An empty user or password falls back to root and SenhaPadrao() in both files. An empty CNPJ is
// still written, as an empty last key, rather than left out.
TEST_F(ConfFiles, EmptyCredentialsAndTaxNumberUseTheDefaults) {
  Servidor.Usuario.clear();
  Servidor.Senha.clear();
  Servidor.Filial.CNPJ.clear();
  Criar();
  const TIniFile Conn(Dir + "connection.conf");
  EXPECT_EQ(Conn.ReadString("connection", "Usuario", "?"), Hex("root"));
  EXPECT_EQ(Conn.ReadString("connection", "Senha", "?"), Hex(SenhaPadrao()));
  EXPECT_TRUE(Ler(Dir + "connection.conf").endsWith("\r\nCnpj=\r\n"));
  const TIniFile Kap(Dir + "sistema_kap.ini");
  EXPECT_EQ(Crypt("D", Kap.ReadString("ip", "senha", ""), ChaveSenhas()), SenhaPadrao());
}

// Keys the run does not write (usuario, the Outra section, TipoBanco) survive, while keys it
// writes, such as local, are overwritten.
TEST_F(ConfFiles, ExistingFilesKeepTheirOtherKeysAndASecondRunCiphersAnew) {
  Gravar(Dir + "sistema_kap.ini", "[ip]\r\nusuario=caixa\r\nlocal=antigo\r\n[Outra]\r\nchave=valor\r\n");
  Gravar(Dir + "connection.conf", "[connection]\r\nTipoBanco=4D61726961446220\r\n");
  Criar();
  const QString Senha1 = TIniFile(Dir + "sistema_kap.ini").ReadString("ip", "senha", "");
  const QByteArray Vemar1 = Ler(Dir + "conf_vemar.ini");
  // The cipher starts from a random byte: one run in 256 draws the first run's again, so
  // a later run is given a few tries to show a new text.
  for (int Vez = 0; Vez < 4; ++Vez) {
    Criar();
    // Stops once both ciphered texts differ from the first run's. If all four retries repeat
    // either one, the EXPECT_NE checks below fail.
    if (TIniFile(Dir + "sistema_kap.ini").ReadString("ip", "senha", "") != Senha1 &&
        Ler(Dir + "conf_vemar.ini") != Vemar1)
      break;
  }

  // Reads the file left by the last run, so Senha2 and the hash belong to that run.
  const TIniFile Kap(Dir + "sistema_kap.ini");
  EXPECT_EQ(Kap.ReadString("ip", "usuario", ""), QStringLiteral("caixa"));
  EXPECT_EQ(Kap.ReadString("ip", "local", ""), QStringLiteral("192.168.0.10"));
  EXPECT_EQ(Kap.ReadString("Outra", "chave", ""), QStringLiteral("valor"));
  EXPECT_EQ(TIniFile(Dir + "connection.conf").ReadString("connection", "TipoBanco", ""),
            QStringLiteral("4D61726961446220"));
  const QString Senha2 = Kap.ReadString("ip", "senha", "");
  EXPECT_NE(Senha1, Senha2);
  // The two passwords are different ciphertexts that decipher to the same plaintext.
  EXPECT_EQ(Crypt("D", Senha2, ChaveSenhas()), Crypt("D", Senha1, ChaveSenhas()));
  EXPECT_NE(Ler(Dir + "conf_vemar.ini"), Vemar1);
  const QString Hash = QString::fromLatin1(
      QCryptographicHash::hash(Ler(Dir + "connection.conf"), QCryptographicHash::Md5).toHex());
  EXPECT_EQ(Kap.ReadString("ip", "hash", ""), Hash);
}

#ifndef _WIN32
// The files hold the database password: made readable by their owner alone, also over
// files of an earlier installation that anyone could read, and given the owner asked for
// before they take their names.
TEST_F(ConfFiles, TheFilesAreForTheirOwnerAlone) {
  // Each file is created beforehand with group and other read bits, to check that existing files
  // are tightened and not only new ones.
  const QStringList Nomes = {"connection.conf", "sistema_kap.ini", "conf_vemar.ini"};
  for (const QString &Nome : Nomes) {
    Gravar(Dir + Nome, "[ip]\r\nlocal=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(Dir + Nome, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                      QFile::ReadOther));
  }
  Criar();
  for (const QString &Nome : Nomes) {
    SCOPED_TRACE(Nome.toStdString());
    struct stat Estado {};
    ASSERT_EQ(stat(QFile::encodeName(Dir + Nome).constData(), &Estado), 0);
    // The 07777 mask keeps the setuid, setgid and sticky bits as well, so any extra bit fails the
    // check.
    EXPECT_EQ(Estado.st_mode & 07777, 0600u);
  }
  // The mode checks above have already run when a non-root user skips the rest.
  if (geteuid() != 0)
    GTEST_SKIP() << "giving the files to another owner needs root";
  TConfFiles Conf;
  Conf.SetServidor(Servidor);
  Conf.SetDir(Dir);
  // Although 0644 is passed here, the files are still expected to be 0600 below; only st_uid is
  // checked against the 65534 given.
  Conf.SetDono(Platform::TDonoArquivo{65534, 65534, 0644});
  Conf.CreateConfFiles();
  for (const QString &Nome : Nomes) {
    SCOPED_TRACE(Nome.toStdString());
    struct stat Estado {};
    ASSERT_EQ(stat(QFile::encodeName(Dir + Nome).constData(), &Estado), 0);
    EXPECT_EQ(Estado.st_uid, 65534u);
    EXPECT_EQ(Estado.st_mode & 07777, 0600u);
  }
}
#endif

// Each UTF-16 code unit is written in uppercase hex. Units below 0x100 take two digits (tab gives
// "09", é gives "E9"), larger ones take their digits without padding (U+0100 gives "100", € gives
// "20AC"), and empty text gives empty text.
TEST(ConfFilesHex, EachCodeUnitBecomesUpperCaseHexadecimal) {
  const struct {
    QString Texto;
    QString Hex;
  } Casos[] = {{"192.168.0.10", "3139322E3136382E302E3130"},
               {"", ""},
               {"root", "726F6F74"},
               {QString::fromUtf8("Joé"), "4A6FE9"},
               {QString::fromUtf8("€"), "20AC"},
               {QString(QChar(0x0100)), "100"},
               {QString(QChar(0x0009)), "09"}};
  for (const auto &Caso : Casos)
    EXPECT_EQ(TConfFiles::StringToHex(Caso.Texto).toStdString(), Caso.Hex.toStdString());
}

// Without a network adapter the files are still made, with an empty address (the run
// lists the missing adapter).
TEST(ConfFilesAdaptador, WithoutANetworkAdapterTheAddressIsEmpty) {
  // With no adapters, MacAddress returns an empty string rather than failing, and the computer
  // name is still read from the fake platform.
  FakePlatformGuard Fake;
  Fake->Adapters.clear();
  const TConfFiles Conf;
  EXPECT_EQ(Conf.MacAddress(), QString());
  EXPECT_EQ(Conf.NomeComputador(), QString::fromStdString(Fake->Computer));
}

} // namespace
