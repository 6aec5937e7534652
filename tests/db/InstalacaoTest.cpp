// Installation runs against a real server: the package of the test rebuilt, checked,
// extracted and copied, the configuration files, the terminal row and the log row,
// the libraries, fonts and shortcuts handed to a recording platform.
#include "Engine/Instalacao.h"
#include "ArquivoSeguro.h"
#include "CaminhoNoWindows.h"
#include "Engine/ExecucaoEmTarefas.h"
#include "Engine/FalhasInstalacao.h"
#include "Engine/PacoteAtualizador.h"
#include "Engine/PassagemFinal.h"
#include "Engine/TextoProgresso.h"
#include "Formatos/Crypt.h"
#include "Formatos/IniFile.h"
#include "support/ArquivosDeTeste.h"
#include "support/BibliotecasPE.h"
#include "support/DiscoPequeno.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/ProxyLento.h"
#include "support/TestServers.h"
#include "support/VersoesDoPacote.h"
#include "support/ZipFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using Fixtures::ArquivoArmazenado;
using Fixtures::PacoteArmazenado;
using VersoesDoPacote::Versao;
using VersoesDoPacote::VersaoNaPasta;

namespace {

const QString Banco = QStringLiteral("db_inst_loja");
const QString Mac = QStringLiteral("02FC00000001");

using ArquivosDeTeste::Ler;

using ArquivosDeTeste::Gravar;

std::string Texto(const TErrosInstalacao &Erros) {
  std::string Saida;
  for (const TerroInstalacao &E : Erros)
    Saida += (E.Titulo + " | " + E.Descricao + " | " + E.LinkArtigo + "\n").toStdString();
  return Saida;
}

class Observador : public IObservadorInstalacao {
public:
  void SetStatus(const QString &Texto) override {
    Status << Texto;
    if (AoStatus)
      AoStatus(Texto);
  }
  void AdicionarErro(const TerroInstalacao &Erro) override { Erros << Erro; }
  void FimExecucao() override { ++Fins; }
  void Progresso(const TProgressoInstalacao &P) override { Progressos << P; }

  QStringList Status;
  QList<TProgressoInstalacao> Progressos;
  TErrosInstalacao Erros;
  int Fins = 0;
  std::function<void(const QString &)> AoStatus;
};

QByteArray ZipProgramas() {
  return ZipFixture::Criar({{.Nome = "a.exe", .Conteudo = "programa a"},
                            {.Nome = "sub/", .Tipo = ZipFixture::TipoEntrada::Pasta},
                            {.Nome = "sub/b.dll", .Conteudo = Fixtures::Bytes(5000, 7), .Comprimir = false},
                            {.Nome = "../fora.txt", .Conteudo = "nao deve sair"},
                            {.Nome = "c.txt", .Conteudo = "c"}});
}

// A stored file whose md5_executavel is given.
ArquivoArmazenado ComMd5(const QString &Nome, const QByteArray &Bytes, const QString &Md5) {
  ArquivoArmazenado A(Nome, Bytes);
  A.Md5 = Md5;
  return A;
}

// The newest released package of the tests, and packages that must not be used.
QList<PacoteArmazenado> Pacotes() {
  PacoteArmazenado Velho(2, 2023010101, {ArquivoArmazenado("Velho.exe", "velho")});
  PacoteArmazenado Apagado(9, 2025010101, {ArquivoArmazenado("Apagado.exe", "apagado")});
  Apagado.Apagado = "S";
  PacoteArmazenado NaoLiberado(10, 2025020202, {ArquivoArmazenado("NaoLiberado.exe", "nao liberado")});
  NaoLiberado.Liberado = "N";
  PacoteArmazenado Novo(
      5, 2024050101,
      {ArquivoArmazenado("Programas.zip", ZipProgramas(), 200),
       ArquivoArmazenado("Grande.dll", Fixtures::Bytes(10000, 3), 1024),
       ArquivoArmazenado("Vazio.dat", QByteArray()), ArquivoArmazenado("x.update.dll", "x update"),
       ArquivoArmazenado("a.tmp.dll", "sem tmp"),
       ComMd5("Corrompido.exe", "bytes", Fixtures::Md5("outros bytes")),
       ComMd5("Cliente.dll", "cliente novo", Fixtures::Md5("cliente novo").toUpper()),
       ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel64()),
       ArquivoArmazenado("grFingerX.dll", BibliotecasPE::Registravel64()),
       ArquivoArmazenado("ORATOR10.TTF", "fonte 10"), ArquivoArmazenado("ORATOR15.TTF", "fonte 15"),
       ArquivoArmazenado("Mais.ZIP", ZipFixture::Criar({{.Nome = "d.txt", .Conteudo = "d"}}))});
  return {Velho, Novo, Apagado, NaoLiberado};
}

class Instalacao : public ::testing::Test {
protected:
  void SetUp() override {
    Platform::TNetAdapter A;
    A.Description = "eth0";
    A.HardwareAddress = {0x02, 0xfc, 0x00, 0x00, 0x00, 0x01};
    Fake->Adapters = {A};
    Fake->Computer = "PC \"O'Neil\"";
    Fake->Addresses = {"127.0.0.1"};
    Raiz = Fake.Root() + "raiz/";
    ASSERT_TRUE(QDir().mkpath(Raiz));
    Dir = Raiz + "SistemaKAP_ret/";

    Fixtures::CriarBancoLoja(Papel, Banco);
    Fixtures::CriarAtualizador(Papel, Pacotes());

    P.Servidor.IP = TestServers::Address(Papel);
    P.Servidor.Database = Banco;
    P.Servidor.Usuario = "root";
    P.Servidor.Senha = TestServers::RootPassword(Papel);
    P.Servidor.Tipo = TTipoServidor::tsLoja;
    P.Servidor.Filial.ID = 1;
    P.Servidor.Filial.Nome = "LOJA TESTE";
    P.Servidor.Filial.CNPJ = "12345678000195";
    P.Usuario.ID = 7;
    P.Usuario.Nome = "MARIA";
    P.Atalhos = TAtalhos::Todos();
    P.Local = Raiz;
    P.Desktop = Fake.Root() + "Desktop/";
  }

  TErrosInstalacao Executar() {
    Observador Obs;
    TInstalacao Run(P, Obs);
    Run.ExecutarTudo();
    EXPECT_EQ(Obs.Fins, 1);
    EXPECT_EQ(Texto(Obs.Erros), Texto(Run.Erros()));
    Status = Obs.Status;
    Progressos = Obs.Progressos;
    ArquivosInstalados = Run.ArquivosInstalados();
    BytesBaixados = Run.BytesBaixados();
    return Run.Erros();
  }

  QVariant Valor(const QString &Sql) {
    TConnectionPtr Conn = TestServers::Admin(Papel, Banco);
    return TDatabase::GetValue(*Conn, Sql);
  }

  // The bytes of a stored package's files.
  qint64 TamanhoDoPacote(int PacoteId) {
    TConnectionPtr Conn = TestServers::Admin(Papel, "atualizador");
    return TDatabase::GetValue(*Conn,
                               QStringLiteral("SELECT SUM(LENGTH(e.binario)) FROM executavel_det e JOIN "
                                              "pacote_det d ON d.executavel_id = e.executavel_id WHERE "
                                              "d.pacote_id = %1")
                                   .arg(PacoteId))
        .toLongLong();
  }

  int Papel = TestServers::Geral;
  FakePlatformGuard Fake;
  QString Raiz, Dir;
  TParametrosInstalacao P;
  QStringList Status;
  QList<TProgressoInstalacao> Progressos;
  qint64 ArquivosInstalados = -1;
  qint64 BytesBaixados = -1;
};

// The totals come from what the copy reads anyway: the piece counts of the package's
// rows and the archives' end records; the figures climb to them and then end.
TEST_F(Instalacao, ReportsTheCopyFiguresUpToTotalsKnownBeforehand) {
  Executar();
  TConnectionPtr Conn = TestServers::Admin(Papel, "atualizador");
  const qint64 Partes =
      TDatabase::GetValue(*Conn, "SELECT SUM(c.partes) FROM executavel_cab c JOIN pacote_det d "
                                 "ON d.executavel_id = c.executavel_id WHERE d.pacote_id = 5")
          .toLongLong();
  const qint64 Bytes =
      TDatabase::GetValue(*Conn, "SELECT SUM(LENGTH(e.binario)) FROM executavel_det e JOIN pacote_det d "
                                 "ON d.executavel_id = e.executavel_id WHERE d.pacote_id = 5")
          .toLongLong();
  // Programas.zip has 5 entries, Mais.ZIP 1; the plain files to copy are 9 (not
  // Corrompido.exe, which failed its checksum).
  const qint64 Arquivos = 5 + 1 + 9;
  ASSERT_GE(Progressos.size(), 5);
  EXPECT_EQ(Progressos.first(), (TProgressoInstalacao{TFaseProgresso::Download, 0, Partes, 0}));
  EXPECT_EQ(Progressos.last(), TProgressoInstalacao{});
  const auto InicioArquivos = std::find(Progressos.begin(), Progressos.end(),
                                        TProgressoInstalacao{TFaseProgresso::Arquivos, 0, Arquivos, 0});
  ASSERT_NE(InicioArquivos, Progressos.end());
  EXPECT_EQ(*(InicioArquivos - 1), (TProgressoInstalacao{TFaseProgresso::Download, Partes, Partes, Bytes}));
  EXPECT_EQ(*(Progressos.end() - 2), (TProgressoInstalacao{TFaseProgresso::Arquivos, Arquivos, Arquivos, 0}));
  for (auto I = Progressos.begin() + 1; I != Progressos.end() - 1; ++I) {
    if (I->Fase == (I - 1)->Fase) {
      EXPECT_GE(I->Feito, (I - 1)->Feito);
    }
  }
  // What was placed: a.exe, sub/b.dll, c.txt, d.txt and the 9 copies.
  EXPECT_EQ(ArquivosInstalados, 13);
  EXPECT_EQ(BytesBaixados, Bytes);
}

TEST_F(Instalacao, InstallsTheNewestReleasedPackageAndListsWhatWentWrong) {
  // A read-only file and the version left by an earlier installation.
  ASSERT_TRUE(QDir().mkpath(Dir));
  Gravar(Dir + "Cliente.dll", "cliente antigo");
  QFile::setPermissions(Dir + "Cliente.dll", QFile::ReadOwner);
  const QByteArray VersaoAnterior = "[Pacote]\r\nVersao=2023010101\r\n";
  Gravar(Dir + "version.upd", VersaoAnterior);

  const TErrosInstalacao Erros = Executar();

  const TErrosInstalacao Esperados = {TFalhasInstalacao::RestaurarArquivo("Corrompido.exe", QString()),
                                      TFalhasInstalacao::ItemRecusado("Programas.zip", "../fora.txt"),
                                      TFalhasInstalacao::VersaoMantida(Dir)};
  EXPECT_EQ(Texto(Erros), Texto(Esperados));
  EXPECT_EQ(Status, QStringList({"Criando diretórios...", "", "Copiando arquivos do sistema...", "",
                                 "Registrando DLLs...", "", "Criando atalhos...", ""}));

  // Files of the package.
  EXPECT_EQ(Ler(Dir + "a.exe"), "programa a");
  EXPECT_EQ(Ler(Dir + "sub/b.dll"), Fixtures::Bytes(5000, 7));
  EXPECT_EQ(Ler(Dir + "c.txt"), "c");
  EXPECT_EQ(Ler(Dir + "d.txt"), "d");
  EXPECT_EQ(Ler(Dir + "Grande.dll"), Fixtures::Bytes(10000, 3));
  EXPECT_EQ(Ler(Dir + "Vazio.dat"), "");
  EXPECT_EQ(Ler(Dir + "a.tmp.dll"), "sem tmp");
  EXPECT_EQ(Ler(Dir + "x.update.dll"), "x update");
  EXPECT_EQ(Ler(Dir + "Cliente.dll"), "cliente novo");
  // Replaced, not written into (root could write into it): no longer read-only.
  EXPECT_TRUE(QFileInfo(Dir + "Cliente.dll").permissions() & QFile::WriteOwner);
  EXPECT_EQ(Ler(Dir + "midas.dll"), BibliotecasPE::Registravel64());
  for (const char *Ausente :
       {"fora.txt", "SistemaKAP_ret/Corrompido.exe", "SistemaKAP_ret/a.dll", "SistemaKAP_ret/Programas.zip",
        "SistemaKAP_ret/UpdateTemp", "SistemaKAP_ret/Velho.exe", "SistemaKAP_ret/Apagado.exe",
        "SistemaKAP_ret/NaoLiberado.exe"})
    EXPECT_FALSE(QFileInfo::exists(Raiz + Ausente)) << Ausente;
  EXPECT_FALSE(QFileInfo::exists(Fake.Root() + "fora.txt"));
  // Not every file installed: the folder keeps the version it had.
  EXPECT_EQ(Ler(Dir + "version.upd"), VersaoAnterior);

  // Configuration files and the terminal row.
  const QString Hash = QString::fromLatin1(
      QCryptographicHash::hash(Ler(Dir + "connection.conf"), QCryptographicHash::Md5).toHex());
  EXPECT_EQ(TIniFile(Dir + "sistema_kap.ini").ReadString("ip", "hash", ""), Hash);
  const TIniFile Connection(Dir + "connection.conf");
  const QList<std::pair<QString, QString>> Valores = {
      {"DatabaseIP", P.Servidor.IP}, {"MacAdress", Mac},        {"CodFisica", "1"},
      {"Databasename", Banco},       {"Usuario", "root"},       {"Senha", P.Servidor.Senha},
      {"Name", "PC \"O'Neil\""},     {"Cnpj", "12345678000195"}};
  for (const auto &[Chave, Valor] : Valores)
    EXPECT_EQ(
        QString::fromLatin1(QByteArray::fromHex(Connection.ReadString("connection", Chave, "").toLatin1())),
        Valor)
        << Chave.toStdString();
  EXPECT_EQ(Connection.ReadString("connection", "Name", ""), QStringLiteral("504320224F274E65696C22"));
  const TIniFile Kap(Dir + "sistema_kap.ini");
  EXPECT_EQ(Crypt("D", Kap.ReadString("ip", "senha", ""), ChaveSenhas()), P.Servidor.Senha);
  EXPECT_EQ(Kap.ReadString("ip", "local", ""), P.Servidor.IP);
  const QList<QByteArray> Vemar = Ler(Dir + "conf_vemar.ini").split('\n');
  ASSERT_EQ(Vemar.size(), 3);
  EXPECT_EQ(Crypt("D", QString::fromLatin1(Vemar[0].trimmed()), ChaveConfVenda()), QStringLiteral("[venda]"));
  EXPECT_EQ(Crypt("D", QString::fromLatin1(Vemar[1].trimmed()), ChaveConfVenda()), QStringLiteral("caixa=1"));
  {
    TConnectionPtr Conn = TestServers::Admin(Papel, Banco);
    const TQueryPtr Q = TDatabase::Get(*Conn, "select * from identificacao_terminais");
    ASSERT_EQ(Q->RecordCount(), 1);
    EXPECT_EQ(Q->FieldByName("mac_address").toString(), Mac);
    EXPECT_EQ(Q->FieldByName("filial_fisica").toInt(), 1);
    EXPECT_EQ(Q->FieldByName("pc_name").toString(), QStringLiteral("PC \"O'Neil\""));
    EXPECT_EQ(Q->FieldByName("caixa").toString(), QStringLiteral("S"));
    EXPECT_EQ(Q->FieldByName("balcao").toString(), QStringLiteral("S"));
    EXPECT_EQ(Q->FieldByName("servidor").toString(), QStringLiteral("S"));
    EXPECT_EQ(Q->FieldByName("hash_identificacao").toString(), Hash);
    EXPECT_TRUE(Q->FieldByName("data_identificacao").isValid());
  }
  {
    TConnectionPtr Conn = TestServers::Admin(Papel, Banco);
    const TQueryPtr Q = TDatabase::Get(*Conn, "select * from didizuruvi_vidaveve_log");
    ASSERT_EQ(Q->RecordCount(), 1);
    EXPECT_EQ(Q->FieldByName("filial_id").toInt(), 1);
    EXPECT_EQ(Q->FieldByName("usuario_id").toInt(), 7);
    EXPECT_EQ(Q->FieldByName("usuario_nome").toString(), QStringLiteral("MARIA"));
    EXPECT_EQ(Q->FieldByName("usuario_tolv").toString(), QStringLiteral("N"));
    EXPECT_EQ(Q->FieldByName("computador").toString(), QStringLiteral("PC \"O'Neil\""));
    EXPECT_EQ(Q->FieldByName("tipo_instalacao").toString(), QStringLiteral("L"));
    EXPECT_EQ(Q->FieldByName("flags_instalacao").toString(), QStringLiteral("BCR"));
  }

  // Libraries, fonts and shortcuts.
  const std::string Sistema = Fake->SystemDir, Fontes = Fake->FontsDir;
  EXPECT_EQ(Fake->Registered(),
            std::vector<std::string>({(Dir + "grFingerX.dll").toStdString(), Sistema + "midas.dll"}));
  for (const FakePlatform::RegisterCall &C : Fake->RegisteredLibraries)
    EXPECT_EQ(C.Regsvr32, Sistema + "regsvr32.exe"); // 64-bit libraries: the native regsvr32
  EXPECT_EQ(Ler(QString::fromStdString(Sistema) + "midas.dll"), BibliotecasPE::Registravel64());
  EXPECT_EQ(Fake->Runs32BitCalls, 0); // nothing of 32 bits in the package
  EXPECT_EQ(Ler(QString::fromStdString(Fontes) + "ORATOR10.TTF"), "fonte 10");
  EXPECT_EQ(Fake->AddedFonts, std::vector<std::string>({Fontes + "ORATOR10.TTF", Fontes + "ORATOR15.TTF"}));
  ASSERT_EQ(Fake->Shortcuts.size(), 4u);
  const std::string Desktop = P.Desktop.toStdString(), Pasta = Dir.toStdString();
  EXPECT_EQ(Fake->Shortcuts[0].Destination, Desktop + "Balcão.lnk");
  EXPECT_EQ(Fake->Shortcuts[0].Target, Pasta + "VemarBalcao.exe");
  EXPECT_EQ(Fake->Shortcuts[0].WorkingDir, Pasta);
  EXPECT_EQ(Fake->Shortcuts[0].Description, "Vemar");
  EXPECT_FALSE(Fake->Shortcuts[0].RunAsAdmin);
  EXPECT_EQ(Fake->Shortcuts[1].Destination, Desktop + "Caixa.lnk");
  EXPECT_EQ(Fake->Shortcuts[1].Target, Pasta + "Vemar.exe");
  EXPECT_EQ(Fake->Shortcuts[2].Destination, Desktop + "VemarNFe.lnk");
  EXPECT_EQ(Fake->Shortcuts[2].Target, Pasta + "VemarNFe.exe");
  EXPECT_EQ(Fake->Shortcuts[3].Destination, Desktop + "SistemaKAP.lnk");
  EXPECT_EQ(Fake->Shortcuts[3].Target, Pasta + "SistemaKap.exe");
  EXPECT_EQ(Fake->Shortcuts[3].Description, "SistemaKAP");
  EXPECT_TRUE(Fake->Shortcuts[3].RunAsAdmin);
  ASSERT_EQ(Fake->InternetShortcuts.size(), 1u);
  EXPECT_EQ(Fake->InternetShortcuts[0].Destination, Desktop + "Tolv Prela Kap - YouTube.URL");
  EXPECT_TRUE(QRegularExpression("^https://\\S+$")
                  .match(QString::fromStdString(Fake->InternetShortcuts[0].Url))
                  .hasMatch());
  EXPECT_TRUE(QRegularExpression("^http://\\S+$")
                  .match(QString::fromStdString(Fake->InternetShortcuts[0].IconUrl))
                  .hasMatch());

  // The system folders are made ready before the first copy, and the terminal folder
  // goes to its user, the files with the password readable by that user alone.
  EXPECT_EQ(Fake->PrepareSystemFoldersCalls, 1);
  std::vector<std::pair<std::string, bool>> Entregues;
  for (const auto &E : Fake->HandedOver)
    Entregues.emplace_back(E.Path, E.Private);
  EXPECT_EQ(Entregues, (std::vector<std::pair<std::string, bool>>{{Pasta + "connection.conf", true},
                                                                  {Pasta + "sistema_kap.ini", true},
                                                                  {Pasta + "conf_vemar.ini", true},
                                                                  {Pasta, false}}));
}

TEST_F(Instalacao, ASecondInstallationReplacesTheFirst) {
  ASSERT_EQ(Texto(Executar()), Texto({TFalhasInstalacao::RestaurarArquivo("Corrompido.exe", QString()),
                                      TFalhasInstalacao::ItemRecusado("Programas.zip", "../fora.txt"),
                                      TFalhasInstalacao::VersaoMantida(Dir)}));
  const QByteArray Conf1 = Ler(Dir + "sistema_kap.ini");
  Gravar(Dir + "a.exe", "mexido");
  const QRegularExpression LinhaDaSenha(QStringLiteral("(?m)^senha=.*$"));
  Gravar(Dir + "sistema_kap.ini", QString::fromUtf8(Conf1).replace(LinhaDaSenha, "senha=marca").toUtf8());
  ASSERT_TRUE(Ler(Dir + "sistema_kap.ini").contains("senha=marca"));
  QFile::setPermissions(Dir + "Grande.dll", QFile::ReadOwner);

  const TErrosInstalacao Erros = Executar();

  EXPECT_EQ(Erros.size(), 3);
  EXPECT_EQ(Ler(Dir + "a.exe"), "programa a");
  EXPECT_EQ(Ler(Dir + "Grande.dll"), Fixtures::Bytes(10000, 3));
  // The password is ciphered anew (from a random start, which may by chance be the first
  // run's: so the marked line is what must change), the other settings stay.
  const QString Conf2 = QString::fromUtf8(Ler(Dir + "sistema_kap.ini"));
  EXPECT_FALSE(Conf2.contains("senha=marca"));
  EXPECT_EQ(Conf2.size(), Conf1.size());
  EXPECT_EQ(QString(Conf2).remove(LinhaDaSenha), QString::fromUtf8(Conf1).remove(LinhaDaSenha));
  EXPECT_EQ(Valor("select count(*) from identificacao_terminais").toInt(), 1);
  EXPECT_EQ(Valor("select count(*) from didizuruvi_vidaveve_log").toInt(), 2);
  EXPECT_EQ(Fake->Shortcuts.size(), 8u);
}

TEST_F(Instalacao, AnOfficeServerGetsItsOwnFolderAndOneShortcut) {
  P.Servidor.Tipo = TTipoServidor::tsEscritorio;
  Fake->Addresses = {"10.1.2.3", "192.168.7.20"};

  Executar();

  EXPECT_EQ(Ler(Raiz + "SistemaKAP_esc/a.exe"), "programa a");
  EXPECT_FALSE(QFileInfo::exists(Dir));
  ASSERT_EQ(Fake->Shortcuts.size(), 1u);
  EXPECT_EQ(Fake->Shortcuts[0].Destination, P.Desktop.toStdString() + "SistemaKAP Escritório.lnk");
  EXPECT_EQ(Fake->Shortcuts[0].Target, (Raiz + "SistemaKAP_esc/SistemaKap.exe").toStdString());
  EXPECT_EQ(Fake->Shortcuts[0].Description, "SistemaKAP Escritorio");
  EXPECT_TRUE(Fake->Shortcuts[0].RunAsAdmin);
  EXPECT_EQ(Valor("select tipo_instalacao from didizuruvi_vidaveve_log").toString(), QStringLiteral("E"));
  EXPECT_EQ(Valor("select computador from didizuruvi_vidaveve_log").toString(),
            QStringLiteral("192.168.7.20"));
}

TEST_F(Instalacao, WithoutATerminalFolderTheRunEndsAtOnce) {
  struct Caso {
    const char *Nome;
    std::function<void()> Preparar;
    QString Motivo;
  };
  const QList<Caso> Casos = {
      {"a file holds the folder's name", [&] { Gravar(Dir.chopped(1), "arquivo"); },
       QStringLiteral("Não foi possível abrir a pasta \"%1\": o caminho não é uma pasta.")
           .arg(QDir::toNativeSeparators(Dir.chopped(1)))},
      {"the root vanished", [&] { P.Local = Fake.Root() + "sumiu/"; },
       QStringLiteral("O local de instalação \"%1\" não existe.").arg(Fake.Root() + "sumiu/")}};
  for (const Caso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    C.Preparar();
    const TErrosInstalacao Erros = Executar();
    EXPECT_EQ(Texto(Erros), Texto({TFalhasInstalacao::CriarDiretorio(C.Motivo)}));
    EXPECT_EQ(Status, QStringList({"Criando diretórios...", ""}));
    EXPECT_EQ(Valor("select count(*) from identificacao_terminais").toInt(), 0);
    EXPECT_TRUE(Fake->Shortcuts.empty());
  }
}

TEST_F(Instalacao, FailedRegistrationsAreListedAndTheLogIsStillWritten) {
  Fake->RegisterLibraryResult = Platform::TResultadoRegistro::RegistroFalhou;
  Fake->AddFontResult = false;

  const TErrosInstalacao Erros = Executar();

  ASSERT_EQ(Erros.size(), 6) << Texto(Erros);
  const Platform::TDestinoBiblioteca Destino =
      Platform::DestinoDaBiblioteca(Platform::TArquiteturaPE::X64, {Fake->SystemDir, Fake->SysWow64Dir});
  EXPECT_EQ(Erros[3], TFalhasInstalacao::GrFinger(TFalhaBiblioteca::De(TFalhaBiblioteca::TCausa::Registro,
                                                                       Dir + "grFingerX.dll", Destino,
                                                                       Fake->RegisterLibraryResult)));
  EXPECT_EQ(Erros[4],
            TFalhasInstalacao::Midas(TFalhaBiblioteca::De(
                TFalhaBiblioteca::TCausa::Registro, QString::fromStdString(Fake->SystemDir) + "midas.dll",
                Destino, Fake->RegisterLibraryResult)));
  EXPECT_EQ(Erros[5], TFalhasInstalacao::FonteOrator());
  EXPECT_FALSE(Erros[3].LinkArtigo.isEmpty());
  EXPECT_EQ(Fake->RegisteredLibraries.size(), 2u);
  EXPECT_EQ(Valor("select count(*) from didizuruvi_vidaveve_log").toInt(), 1);
  EXPECT_EQ(Fake->Shortcuts.size(), 4u);
}

// An Internet shortcut that cannot be written, and terminal files that cannot be
// given to their user, are listed; the run goes on.
TEST_F(Instalacao, AShortcutOrAHandOverThatFailsIsListed) {
  Fake->CreateInternetShortcutResult = false;
  Fake->HandOverResult = false;
  Fake->PrepareSystemFoldersResult = false; // the copies below still find their folders

  const TErrosInstalacao Erros = Executar();

  QStringList Titulos;
  for (const TerroInstalacao &E : Erros)
    Titulos << E.Titulo;
  EXPECT_TRUE(Titulos.contains(TFalhasInstalacao::DicaTolv().Titulo)) << Texto(Erros);
  const auto Entrega = std::find_if(Erros.begin(), Erros.end(), [](const TerroInstalacao &E) {
    return E.Descricao.contains(QStringLiteral("Não foi possível entregar ao usuário"));
  });
  ASSERT_NE(Entrega, Erros.end()) << Texto(Erros);
  EXPECT_EQ(Entrega->Titulo, TFalhasInstalacao::ConfigurarTerminal("").Titulo);
  EXPECT_TRUE(Entrega->Descricao.contains(Dir + "connection.conf")) << Entrega->Descricao.toStdString();
  EXPECT_EQ(Valor("select count(*) from didizuruvi_vidaveve_log").toInt(), 1);
  EXPECT_EQ(Fake->Shortcuts.size(), 4u);
}

// A desktop folder its user cannot write (the folder is their word) gets no shortcut;
// one entry names it, and the rest of the run is done.
TEST_F(Instalacao, ADesktopTheUserCannotWriteGetsNoShortcutAndIsNamed) {
  Fake->DesktopUserMayWriteResult = false;
  Fake->CreateInternetShortcutResult = false; // written as the user too: refused as well

  const TErrosInstalacao Erros = Executar();

  // After the package's own failures (the fixture has some), these two, the last ones.
  ASSERT_GE(Erros.size(), 2) << Texto(Erros);
  EXPECT_EQ(Erros[Erros.size() - 2], TFalhasInstalacao::DicaTolv());
  EXPECT_EQ(Erros.last(), TFalhasInstalacao::AreaDeTrabalho(P.Desktop));
  EXPECT_TRUE(Erros.last().Descricao.contains("\"" + P.Desktop + "\"")) << Texto(Erros);
  EXPECT_TRUE(Fake->Shortcuts.empty());
  EXPECT_EQ(Valor("select count(*) from didizuruvi_vidaveve_log").toInt(), 1);
  EXPECT_TRUE(QFileInfo::exists(Dir + "connection.conf"));
}

TEST_F(Instalacao, WithoutThePackageDatabaseTheRestStillRuns) {
  TestServers::DropDatabase(Papel, "atualizador");

  const TErrosInstalacao Erros = Executar();

  ASSERT_GE(Erros.size(), 1);
  EXPECT_EQ(Erros[0].Titulo, QStringLiteral("Erro ao copiar os arquivos do sistema"));
  EXPECT_TRUE(Erros[0].Descricao.startsWith("Motivo: "));
  EXPECT_TRUE(QFileInfo::exists(Dir + "connection.conf"));
  EXPECT_FALSE(QFileInfo::exists(Dir + "UpdateTemp"));
  EXPECT_EQ(Valor("select count(*) from identificacao_terminais").toInt(), 1);
  EXPECT_EQ(Valor("select count(*) from didizuruvi_vidaveve_log").toInt(), 1);
  EXPECT_EQ(Fake->Shortcuts.size(), 4u);
}

// Every file of the package installed: version.upd takes the package's version and
// the moment of the installation.
TEST_F(Instalacao, AWholePackageWritesItsVersion) {
  Fixtures::CriarAtualizador(
      Papel, {PacoteArmazenado(
                 5, 2024050101,
                 {ArquivoArmazenado("Programas.zip", ZipFixture::Criar({{.Nome = "a.exe", .Conteudo = "a"}})),
                  ArquivoArmazenado("Grande.dll", Fixtures::Bytes(10000, 3), 1024),
                  ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel64())})});
  ASSERT_TRUE(QDir().mkpath(Dir));
  Gravar(Dir + "version.upd", "[Pacote]\r\nVersao=2023010101\r\n");

  EXPECT_EQ(Texto(Executar()), "");

  const TIniFile Versao(Dir + "version.upd");
  EXPECT_EQ(Versao.ReadString("Pacote", "Versao", ""), QStringLiteral("2024050101"));
  EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$")
                  .match(Versao.ReadString("Pacote", "Data Atualizacao", ""))
                  .hasMatch());
}

// An archive or a package that names what the run writes itself (the version, the
// configuration files, its staging folder, a temporary name) gets nothing of it: those
// entries are refused and listed, version.upd tells the truth, nothing lands in the
// staging folder's place.
TEST_F(Instalacao, EntriesNamedLikeTheRunsOwnFilesAreRefused) {
  const QStringList Hostis = {"version.upd", "UpdateTemp/injected.txt", "CONNECTION.CONF", "conf_vemar.ini",
                              QString::fromStdString(Platform::NomeTemporario("a.exe"))};
  QList<ZipFixture::Entrada> Entradas = {{.Nome = "a.exe", .Conteudo = "programa a"}};
  for (const QString &Nome : Hostis)
    Entradas.append(
        {.Nome = Nome, .Conteudo = Nome == "version.upd" ? "[Pacote]\r\nVersao=999999\r\n" : "forjado"});
  Fixtures::CriarAtualizador(
      Papel, {PacoteArmazenado(5, 2024050101,
                               {ArquivoArmazenado("Programas.zip", ZipFixture::Criar(Entradas)),
                                ArquivoArmazenado("sistema_kap.ini", "[ip]\r\nlocal=forjado\r\n"),
                                ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel64())})});
  ASSERT_TRUE(QDir().mkpath(Dir));
  Gravar(Dir + "version.upd", "[Pacote]\r\nVersao=7\r\n");

  const TErrosInstalacao Erros = Executar();

  // The package's own files are decided on before their download, the entries after.
  TErrosInstalacao Esperados = {TFalhasInstalacao::ArquivoReservado("sistema_kap.ini")};
  for (const QString &Nome : Hostis)
    Esperados << TFalhasInstalacao::ItemReservado("Programas.zip", Nome);
  Esperados << TFalhasInstalacao::VersaoMantida(Dir);
  EXPECT_EQ(Texto(Erros), Texto(Esperados));
  EXPECT_EQ(Ler(Dir + "version.upd"), "[Pacote]\r\nVersao=7\r\n");
  EXPECT_EQ(Ler(Dir + "a.exe"), "programa a");
  EXPECT_FALSE(QFileInfo::exists(Dir + "UpdateTemp"));
  // The configuration files are the run's own.
  EXPECT_EQ(TIniFile(Dir + "sistema_kap.ini").ReadString("ip", "local", ""), P.Servidor.IP);
  EXPECT_EQ(
      Crypt("D", QString::fromLatin1(Ler(Dir + "conf_vemar.ini").split('\n')[0].trimmed()), ChaveConfVenda()),
      QStringLiteral("[venda]"));
  for (const QString &Nome : QDir(Dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
    EXPECT_FALSE(Platform::EhNomeTemporario(Nome.toStdString())) << Nome.toStdString();
}

// A stored file goes in under its own name: only the staging suffix comes off, a name
// with ".tmp" or ".upd" inside is a name like any other; a name ending in ".upd" (the
// updater's) and version.upd (the run's) are refused, and listed.
TEST_F(Instalacao, AStoredFileKeepsItsNameOrIsListed) {
  Fixtures::CriarAtualizador(
      Papel, {PacoteArmazenado(5, 2024050101,
                               {ArquivoArmazenado("a.tmp.b", "a tmp b"), ArquivoArmazenado("x.tmp", "x tmp"),
                                ArquivoArmazenado("x", "x"), ArquivoArmazenado("notas.upd.txt", "notas"),
                                ArquivoArmazenado("version.upd", "[Pacote]\r\nVersao=999999\r\n"),
                                ArquivoArmazenado("x.upd", "controle"),
                                ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel64())})});
  ASSERT_TRUE(QDir().mkpath(Dir));
  Gravar(Dir + "version.upd", "[Pacote]\r\nVersao=7\r\n");

  const TErrosInstalacao Erros = Executar();

  EXPECT_EQ(Texto(Erros),
            Texto({TFalhasInstalacao::ArquivoReservado("version.upd"),
                   TFalhasInstalacao::ArquivoDeControle("x.upd"), TFalhasInstalacao::VersaoMantida(Dir)}));
  EXPECT_EQ(Ler(Dir + "a.tmp.b"), "a tmp b");
  EXPECT_EQ(Ler(Dir + "x.tmp"), "x tmp");
  EXPECT_EQ(Ler(Dir + "x"), "x");
  EXPECT_EQ(Ler(Dir + "notas.upd.txt"), "notas");
  EXPECT_EQ(Ler(Dir + "version.upd"), "[Pacote]\r\nVersao=7\r\n");
  for (const char *Ausente : {"a.b", "x.upd", "notas"})
    EXPECT_FALSE(QFileInfo::exists(Dir + Ausente)) << Ausente;
}

namespace {
TNomesPacote::TAdmissao Repetido(const QString &Nome, const QString &Primeiro, const QString &Origem,
                                 bool Pasta = false) {
  TNomesPacote::TAdmissao A;
  A.Tipo = TNomesPacote::TAdmissao::TTipo::Repetido;
  A.Partes = Nome.split('/');
  A.Primeiro = {Primeiro, Origem, Pasta};
  return A;
}
} // namespace

// Names that are one file for the Windows programs of the terminal (the same letters in
// another case or another Unicode form, the same name twice) and device names no Windows
// program opens, in rows of the package and in archives: the first one stays, and every
// other is listed with the one that stayed; nothing is overwritten.
TEST_F(Instalacao, NamesThatAreOneFileOnWindowsAreListedAndTheFirstStays) {
  const QString Nfc = QStringLiteral("Cam\u00e3o/\u00e1.txt");
  const QString Nfd = QStringLiteral("Cama\u0303o/a\u0301.txt");
  const QString RelatorioNfc = QStringLiteral("Relat\u00f3rio.txt");
  const QString RelatorioNfd = QStringLiteral("Relato\u0301rio.txt");
  QList<ZipFixture::Entrada> EntradasA = {{.Nome = Nfc, .Conteudo = "nfc"}};
  const QStringList Dispositivos = {"CON", "NUL", "COM1", "LPT1.dll", "sub/NUL.txt"};
  for (const QString &Nome : Dispositivos)
    EntradasA.append({.Nome = Nome, .Conteudo = "dispositivo"});
  EntradasA.append({{.Nome = "caixa.exe", .Conteudo = "caixa do arquivo"},
                    {.Nome = "dup.exe", .Conteudo = "dup do arquivo"},
                    {.Nome = "Sub/a.txt", .Conteudo = "a"}});
  const QByteArray ZipB = ZipFixture::Criar({{.Nome = Nfd, .Conteudo = "nfd"},
                                             {.Nome = "SUB/b.txt", .Conteudo = "b"},
                                             {.Nome = "sub/A.TXT", .Conteudo = "outro a"},
                                             {.Nome = "sub", .Conteudo = "arquivo no lugar da pasta"}});
  Fixtures::CriarAtualizador(
      Papel, {PacoteArmazenado(
                 5, 2024050101,
                 {ArquivoArmazenado("dup.exe", "dup 1"), ArquivoArmazenado("dup.exe", "dup 2"),
                  ArquivoArmazenado("Caixa.exe", "caixa 1"), ArquivoArmazenado("CAIXA.EXE", "caixa 2"),
                  ArquivoArmazenado(RelatorioNfc, "nfc"), ArquivoArmazenado(RelatorioNfd, "nfd"),
                  ArquivoArmazenado("AUX.dll", "aux"), ArquivoArmazenado("b.dll.", "ponto"),
                  ArquivoArmazenado("A.zip", ZipFixture::Criar(EntradasA)), ArquivoArmazenado("B.zip", ZipB),
                  ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel64())})});

  const TErrosInstalacao Erros = Executar();

  // libarchive may already compose the accents of an entry's name as it reads it (it does
  // on Linux): then the two entries have one name.
  ASSERT_GE(Erros.size(), 13) << Texto(Erros);
  const QString ItemNfd = Erros[12].Descricao.contains(Nfd) ? Nfd : Nfc;
  TErrosInstalacao Esperados = {
      TFalhasInstalacao::ArquivoRepetido("dup.exe", Repetido("dup.exe", "dup.exe", "")),
      TFalhasInstalacao::ArquivoRepetido("CAIXA.EXE", Repetido("CAIXA.EXE", "Caixa.exe", "")),
      TFalhasInstalacao::ArquivoRepetido(RelatorioNfd, Repetido(RelatorioNfd, RelatorioNfc, "")),
      TFalhasInstalacao::ArquivoInvalido("AUX.dll", TNomesPacote::ProblemaNoWindows("AUX.dll")),
      TFalhasInstalacao::ArquivoInvalido("b.dll.", TNomesPacote::ProblemaNoWindows("b.dll."))};
  for (const QString &Nome : Dispositivos)
    Esperados << TFalhasInstalacao::ItemInvalido("A.zip", Nome,
                                                 TNomesPacote::ProblemaNoWindows(Nome.section('/', -1)));
  Esperados << TFalhasInstalacao::ItemRepetido("A.zip", "caixa.exe", Repetido("caixa.exe", "Caixa.exe", ""))
            << TFalhasInstalacao::ItemRepetido("A.zip", "dup.exe", Repetido("dup.exe", "dup.exe", ""))
            << TFalhasInstalacao::ItemRepetido("B.zip", ItemNfd, Repetido(ItemNfd, Nfc, "A.zip"))
            << TFalhasInstalacao::ItemRepetido("B.zip", "sub/A.TXT",
                                               Repetido("sub/A.TXT", "Sub/a.txt", "A.zip"))
            << TFalhasInstalacao::ItemRepetido("B.zip", "sub", Repetido("sub", "Sub", "A.zip", true))
            << TFalhasInstalacao::VersaoMantida(Dir);
  EXPECT_EQ(Texto(Erros), Texto(Esperados));
  // Each entry names both, in words.
  EXPECT_EQ(Erros[1].Descricao,
            QStringLiteral("O arquivo \"CAIXA.EXE\" do pacote foi recusado porque tem o mesmo nome que o "
                           "arquivo \"Caixa.exe\" do pacote, que foi mantido (o Windows não distingue "
                           "maiúsculas de minúsculas)."));
  EXPECT_EQ(Erros[2].Descricao,
            QStringLiteral("O arquivo \"%1\" do pacote foi recusado porque tem o mesmo nome que o arquivo "
                           "\"%2\" do pacote, que foi mantido (os nomes só diferem na codificação dos "
                           "acentos e aparecem iguais).")
                .arg(RelatorioNfd, RelatorioNfc));
  EXPECT_EQ(Erros[5].Descricao,
            QStringLiteral("O item \"CON\" do arquivo \"A.zip\" foi recusado porque o Windows reserva o nome "
                           "\"CON\" a um dispositivo, com qualquer extensão, e nenhum programa abriria esse "
                           "arquivo."));

  // The first of each name, as it came; one name each for Windows.
  EXPECT_EQ(Ler(Dir + "dup.exe"), "dup 1");
  EXPECT_EQ(Ler(Dir + "Caixa.exe"), "caixa 1");
  EXPECT_EQ(Ler(Dir + Nfc), "nfc");
  EXPECT_EQ(Ler(Dir + RelatorioNfc), "nfc");
  EXPECT_EQ(Ler(Dir + "Sub/a.txt"), "a");
  EXPECT_EQ(Ler(Dir + "Sub/b.txt"), "b"); // the folder Windows would put it in
  QSet<QString> Chaves;
  for (QDirIterator Item(Dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
       Item.hasNext();) {
    const QString Caminho = Item.next().mid(Dir.size());
    EXPECT_TRUE(TNomesPacote::ProblemaNoWindows(Item.fileName()).isEmpty()) << Caminho.toStdString();
    QStringList Partes;
    for (const QString &Parte : Caminho.split('/'))
      Partes << TNomesPacote::Chave(Parte);
    EXPECT_FALSE(Chaves.contains(Partes.join('/'))) << Caminho.toStdString();
    Chaves.insert(Partes.join('/'));
  }
  EXPECT_FALSE(QFileInfo::exists(Dir + "b.dll"));
}

// A broken download or a server without a released package leaves the version as it
// was, and the conclusion says why.
TEST_F(Instalacao, TheVersionStaysWhenThePackageIsNotInstalledWhole) {
  struct Caso {
    const char *Nome;
    QList<PacoteArmazenado> Pacotes;
    QString Primeira; // the first failure entry's description starts so
  };
  ArquivoArmazenado Faltando("Faltando.dll", Fixtures::Bytes(3000, 1), 1000);
  Faltando.Partes = 4; // one piece more than stored
  PacoteArmazenado Retido(5, 2024050101, {ArquivoArmazenado("a.dll", "a")});
  Retido.Liberado = "N";
  const QList<Caso> Casos = {{"a piece missing",
                              {PacoteArmazenado(5, 2024050101, {ArquivoArmazenado("a.dll", "a"), Faltando})},
                              "Não foi possível restaurar o arquivo \"Faltando.dll\"."},
                             {"no released package", {Retido}, TFalhasInstalacao::SemPacote().Descricao}};
  for (const Caso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    Fixtures::CriarAtualizador(Papel, C.Pacotes);
    ASSERT_TRUE(QDir().mkpath(Dir));
    Gravar(Dir + "version.upd", "[Pacote]\r\nVersao=7\r\n");
    const TErrosInstalacao Erros = Executar();
    // (A package without midas.dll also fails its registration afterwards.)
    ASSERT_GE(Erros.size(), 2) << Texto(Erros);
    EXPECT_TRUE(Erros[0].Descricao.startsWith(C.Primeira)) << Texto(Erros);
    EXPECT_EQ(Erros[1], TFalhasInstalacao::VersaoMantida(Dir));
    EXPECT_EQ(Ler(Dir + "version.upd"), "[Pacote]\r\nVersao=7\r\n");
    EXPECT_FALSE(QFileInfo::exists(Dir + "UpdateTemp"));
  }
}

// One run per terminal folder: while another holds it, a run is refused at once and
// touches nothing.
TEST_F(Instalacao, ASecondRunIntoTheSameFolderIsRefusedAtOnce) {
  ASSERT_TRUE(QDir().mkpath(Dir));
  std::optional<Platform::TPastaSegura> Outra = Platform::TPastaSegura::Abrir(Dir.toStdString());
  ASSERT_TRUE(Outra->Travar());

  Observador Obs;
  TInstalacao Run(P, Obs);
  Run.ExecutarTudo();

  EXPECT_TRUE(Run.PastaOcupada());
  EXPECT_EQ(Texto(Run.Erros()), Texto({TFalhasInstalacao::PastaOcupada(Dir)}));
  EXPECT_EQ(Obs.Status, QStringList({"Criando diretórios...", ""}));
  EXPECT_EQ(QDir(Dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  EXPECT_EQ(Valor("select count(*) from identificacao_terminais").toInt(), 0);

  // Once the other run ends, the folder is free again.
  Outra.reset();
  TInstalacao Depois(P, Obs);
  Depois.ExecutarTudo();
  EXPECT_FALSE(Depois.PastaOcupada());
}

#ifndef _WIN32
// The terminal folder belongs to the desktop user ("nobody" here), who
// plants links to a file of someone else before root installs. Nothing is written
// through them, no folder they point to is emptied, and what the run writes there is
// its own new file.
TEST_F(Instalacao, LinksPlantedInTheUsersFoldersAreNeverFollowed) {
  if (geteuid() != 0)
    GTEST_SKIP() << "links of another user need root";
  constexpr uid_t Ninguem = 65534;
  const QString Fora = Fake.Root() + "fora/";
  ASSERT_TRUE(QDir().mkpath(Fora));
  ASSERT_TRUE(QDir().mkpath(Dir));
  ASSERT_TRUE(QDir().mkpath(P.Desktop));
  Gravar(Fora + "alheio", "de outro");
  Gravar(Fora + "guardado.txt", "nao apagar");
  for (const QString &Pasta : {Dir, P.Desktop})
    ASSERT_EQ(chown(Pasta.toUtf8().constData(), Ninguem, Ninguem), 0);
  const auto Plantar = [&](const QString &Alvo, const QString &Link) {
    ASSERT_EQ(symlink(Alvo.toUtf8().constData(), Link.toUtf8().constData()), 0);
    ASSERT_EQ(lchown(Link.toUtf8().constData(), Ninguem, Ninguem), 0);
  };
  Plantar(Fora + "alheio", Dir + "connection.conf");
  Plantar(Fora + "alheio", Dir + "sistema_kap.ini");
  Plantar(Fora + "alheio", Dir + "a.exe");
  Plantar(Fora, Dir + "UpdateTemp");

  const TErrosInstalacao Erros = Executar();

  EXPECT_EQ(Ler(Fora + "alheio"), "de outro");
  EXPECT_EQ(Ler(Fora + "guardado.txt"), "nao apagar");
  struct stat Estado {};
  ASSERT_EQ(stat((Fora + "alheio").toUtf8().constData(), &Estado), 0);
  EXPECT_EQ(Estado.st_uid, 0u);
  // The temporary folder that is a link is refused: no package file is installed.
  ASSERT_FALSE(Erros.isEmpty());
  EXPECT_EQ(Erros[0].Titulo, QStringLiteral("Erro ao copiar os arquivos do sistema")) << Texto(Erros);
  EXPECT_TRUE(Erros[0].Descricao.contains("é um link")) << Texto(Erros);
  EXPECT_EQ(QFileInfo(Dir + "UpdateTemp").symLinkTarget(), Fora.chopped(1));
  // The configuration files replaced the links.
  for (const QString &Arquivo : {Dir + "connection.conf", Dir + "sistema_kap.ini"}) {
    ASSERT_EQ(lstat(Arquivo.toUtf8().constData(), &Estado), 0) << Arquivo.toStdString();
    EXPECT_TRUE(S_ISREG(Estado.st_mode)) << Arquivo.toStdString();
  }
  EXPECT_EQ(TIniFile(Dir + "sistema_kap.ini").ReadString("ip", "database", ""), Banco);
}
#endif

// A full disk: the package is not even downloaded (what it needs, and what there is, are
// said at once), the configuration files are not left empty, the terminal is not
// registered with the checksum of a file that was not written, and each failure names
// its file.
TEST_F(Instalacao, OnAFullDiskNothingIsLeftHalfWrittenOrRegistered) {
  DiscoPequeno Disco(4 << 20);
  if (!Disco.Montado())
    GTEST_SKIP() << Disco.Motivo().toStdString();
  P.Local = Disco.Caminho();
  Dir = P.Local + "SistemaKAP_ret/";
  Disco.Encher();

  const TErrosInstalacao Erros = Executar();

  const std::string Lista = Texto(Erros);
  ASSERT_FALSE(Erros.isEmpty());
  EXPECT_EQ(Texto({Erros.first()}),
            Texto({TFalhasInstalacao::EspacoInsuficiente(Dir, TamanhoDoPacote(5), 0)}));
  EXPECT_EQ(BytesBaixados, 0);
  EXPECT_NE(Lista.find("não há espaço livre no disco"), std::string::npos) << Lista;
  EXPECT_NE(Lista.find("connection.conf"), std::string::npos) << Lista;
  for (const char *Nome : {"connection.conf", "sistema_kap.ini", "conf_vemar.ini", "version.upd", "a.exe",
                           "Grande.dll", "UpdateTemp"})
    EXPECT_FALSE(QFileInfo::exists(Dir + Nome)) << Nome;
  EXPECT_EQ(QDir(Dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  EXPECT_EQ(Valor("select count(*) from identificacao_terminais").toInt(), 0);
}

// A package that cannot be prepared whole for lack of room is not placed at all: the
// folder keeps the version it had (or stays without one), and the entry says what the
// package needs and what there was. Whether the room runs out before the download (the
// package's stored bytes), while files are rebuilt or while archives are extracted (a
// file system gives each small file a whole block; archives expand), the rule is one.
TEST_F(Instalacao, APackageThatDoesNotFitIsNotPlacedAtAll) {
  DiscoPequeno Disco(6 << 20);
  if (!Disco.Montado())
    GTEST_SKIP() << Disco.Motivo().toStdString();
  P.Local = Disco.Caminho();
  Dir = P.Local + "SistemaKAP_ret/";
  QList<ArquivoArmazenado> Pequenos;
  QList<ZipFixture::Entrada> PequenosNoZip;
  for (int I = 0; I < 400; ++I) {
    Pequenos.append(ArquivoArmazenado(QStringLiteral("p%1.dat").arg(I), "x"));
    PequenosNoZip.append({.Nome = QStringLiteral("dados/p%1.dat").arg(I), .Conteudo = "x"});
  }
  const struct {
    const char *Nome;
    bool ComVersaoA;
    QList<ArquivoArmazenado> Mais;
    QList<ZipFixture::Entrada> MaisNoZip;
    bool AntesDoDownload; // the stored bytes alone do not fit
  } Casos[] = {
      {"stored bytes larger than the room",
       true,
       {ArquivoArmazenado("Grande.dll", Fixtures::Bytes(1600000, 9))},
       {},
       true},
      {"small files, a block each, while rebuilt", true, Pequenos, {}, false},
      {"the same on a fresh terminal", false, Pequenos, {}, false},
      {"an archive that expands beyond the room",
       true,
       {},
       {{.Nome = "zeros.bin", .Conteudo = QByteArray(3 << 20, '\0')}},
       false},
      {"an archive of small entries, a block each", true, {}, PequenosNoZip, false},
  };
  for (const auto &Caso : Casos) {
    SCOPED_TRACE(Caso.Nome);
    QDir(Dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Dir));
    if (Caso.ComVersaoA) {
      Fixtures::CriarAtualizador(Papel, {Versao('A', 3, 2024010101)});
      ASSERT_EQ(Texto(Executar()), "");
      ASSERT_EQ(VersaoNaPasta(Dir), 'A');
    }
    Fixtures::CriarAtualizador(Papel, {Versao('B', 4, 2024060101, Caso.Mais, Caso.MaisNoZip)});
    Disco.EncherDeixando(1 << 20);
    const qint64 Livre = Disco.Livre();

    const TErrosInstalacao Erros = Executar();

    const TerroInstalacao Espaco = Caso.AntesDoDownload
                                       ? TFalhasInstalacao::EspacoInsuficiente(Dir, TamanhoDoPacote(4), Livre)
                                       : TFalhasInstalacao::PacoteNaoCoube(Dir, TamanhoDoPacote(4), Livre);
    EXPECT_EQ(std::count(Erros.begin(), Erros.end(), Espaco), 1) << Texto(Erros);
    EXPECT_EQ(std::count(Erros.begin(), Erros.end(), TFalhasInstalacao::VersaoMantida(Dir)), 0)
        << Texto(Erros);
    if (Caso.AntesDoDownload) {
      EXPECT_EQ(Texto({Erros.value(0)}), Texto({Espaco}));
      EXPECT_EQ(BytesBaixados, 0);
    }
    EXPECT_EQ(VersaoNaPasta(Dir), Caso.ComVersaoA ? 'A' : '-');
    EXPECT_EQ(ArquivosInstalados, 0);
    for (const char *Nome : {"p0.dat", "dados", "zeros.bin", "Grande.dll", "UpdateTemp"})
      EXPECT_FALSE(QFileInfo::exists(Dir + Nome)) << Nome;
    if (Caso.ComVersaoA)
      EXPECT_EQ(TIniFile(Dir + "version.upd").ReadString("Pacote", "Versao", ""),
                QStringLiteral("2024010101"));
    else
      EXPECT_FALSE(QFileInfo::exists(Dir + "version.upd"));
    // The rest of the run goes on: the configuration is written again.
    EXPECT_NE(Ler(Dir + "sistema_kap.ini"), QByteArray());
    for (const QString &Enchimento :
         QDir(Disco.Caminho()).entryList({".enchimento-*"}, QDir::Hidden | QDir::Files))
      QFile::remove(Disco.Caminho() + Enchimento);
  }
}

// An entry whose path in the terminal folder no Windows program of the terminal could
// open (an archive entry 300 folders deep, refused before anything of it is written; a
// long name in a folder with a long path) is refused and listed; the rest is installed;
// and run after run nothing is left behind that blocks the folder.
TEST_F(Instalacao, AnEntryTooLongForTheTerminalsProgramsIsRefusedAndBlocksNothing) {
  QStringList Fundo;
  for (int I = 0; I < 300; ++I)
    Fundo << "p";
  const QString Profundo = Fundo.join('/') + "/fundo.txt";
  const QString NomeLongo = QString(90, 'n') + ".dll";
  const struct {
    const char *Nome;
    QString Local;
    QList<ArquivoArmazenado> Mais;
    QList<ZipFixture::Entrada> MaisNoZip;
    bool NoZip;
  } Casos[] = {
      {"an archive entry 300 folders deep", Raiz, {}, {{.Nome = Profundo, .Conteudo = "fundo"}}, true},
      {"a long name in a long folder",
       Fake.Root() + QString(150, 'x') + "/",
       {ArquivoArmazenado(NomeLongo, "longo")},
       {},
       false},
  };
  for (const auto &Caso : Casos) {
    SCOPED_TRACE(Caso.Nome);
    P.Local = Caso.Local;
    Dir = P.Local + "SistemaKAP_ret/";
    ASSERT_TRUE(QDir().mkpath(Dir));
    Fixtures::CriarAtualizador(Papel, {Versao('A', 3, 2024010101, Caso.Mais, Caso.MaisNoZip)});
    const QString Item = Caso.NoZip ? Profundo : NomeLongo;
    const qint64 Comprimento = qint64(Platform::ComprimentoNoWindows((Dir + Item).toStdString()));
    ASSERT_GT(Comprimento, qint64(Platform::MaiorCaminhoNoWindows));
    const TErrosInstalacao Esperados = {Caso.NoZip
                                            ? TFalhasInstalacao::ItemLongo("Programas.zip", Item, Comprimento)
                                            : TFalhasInstalacao::CaminhoLongo(Item, Comprimento, false),
                                        TFalhasInstalacao::VersaoMantida(Dir)};
    for (int Vez = 1; Vez <= 3; ++Vez) {
      SCOPED_TRACE(Vez);
      EXPECT_EQ(Texto(Executar()), Texto(Esperados));
      EXPECT_EQ(Ler(Dir + "a.exe"), "A a");
      EXPECT_FALSE(QFileInfo::exists(Dir + "p"));
      EXPECT_FALSE(QFileInfo::exists(Dir + NomeLongo));
      EXPECT_FALSE(QFileInfo::exists(Dir + "UpdateTemp"));
    }
  }
}

// What an earlier version left: a staging folder whose old copies go 300 folders deep.
// It is removed to its end, and nothing blames a link that is not there.
TEST_F(Instalacao, AStagingFolderLeftDeepIsRemoved) {
  Fixtures::CriarAtualizador(Papel, {Versao('A', 3, 2024010101)});
  QStringList Fundo;
  for (int I = 0; I < 300; ++I)
    Fundo << "p";
  const QString Antigo = Dir + "UpdateTemp/Antigo/" + Fundo.join('/');
  ASSERT_TRUE(QDir().mkpath(Antigo));
  Gravar(Antigo + "/fundo.txt", "velho");
  ASSERT_TRUE(
      QFile::setPermissions(Dir + "UpdateTemp", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  EXPECT_EQ(Texto(Executar()), "");
  EXPECT_EQ(VersaoNaPasta(Dir), 'A');
  EXPECT_FALSE(QFileInfo::exists(Dir + "UpdateTemp"));
}

#ifndef _WIN32
// The journal of a killed pass in a staging folder this run cannot trust (another user's,
// or one that others may change) still tells of a folder left mixed: the folder is not
// touched, the staging folder is kept for a run that may finish it, and the run stops
// with an entry that says how.
TEST_F(Instalacao, AJournalThisRunCannotTrustIsKeptAndStopsTheRun) {
  if (geteuid() != 0)
    GTEST_SKIP() << "a folder of another user needs root";
  constexpr uid_t Ninguem = 65534;
  const struct {
    const char *Nome;
    uid_t Dono;
    mode_t Modo;
  } Casos[] = {{"another user's", Ninguem, 0700}, {"writable by others", 0, 0777}};
  for (const auto &Caso : Casos) {
    SCOPED_TRACE(Caso.Nome);
    QDir(Dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Dir + "UpdateTemp/Novo"));
    Gravar(Dir + "a.exe", "velho");
    Gravar(Dir + "version.upd", "[Pacote]\r\nVersao=7\r\n");
    Gravar(Dir + "UpdateTemp/Novo/a.exe", "da instalação interrompida");
    Gravar(Dir + "UpdateTemp/passagem.diario", TPassagemFinal::Diario({{"a.exe", false, 1}}));
    for (const QString &Caminho : {Dir + "UpdateTemp", Dir + "UpdateTemp/Novo"}) {
      ASSERT_EQ(chown(Caminho.toUtf8().constData(), Caso.Dono, Caso.Dono), 0);
      ASSERT_EQ(chmod(Caminho.toUtf8().constData(), Caso.Modo), 0);
    }

    Observador Obs;
    TInstalacao Run(P, Obs);
    Run.ExecutarTudo();

    EXPECT_EQ(
        Texto(Run.Erros()),
        Texto({TFalhasInstalacao::PassagemDeOutroUsuario(Dir, TPacoteAtualizador::DirTemp(Dir), true)}));
    EXPECT_TRUE(Run.PastaOcupada());
    EXPECT_EQ(Ler(Dir + "a.exe"), "velho");
    EXPECT_EQ(Ler(Dir + "UpdateTemp/Novo/a.exe"), "da instalação interrompida");
    EXPECT_TRUE(QFileInfo::exists(Dir + "UpdateTemp/passagem.diario"));
    EXPECT_FALSE(QFileInfo::exists(Dir + "connection.conf"));
    EXPECT_EQ(Valor("select count(*) from identificacao_terminais").toInt(), 0);
  }
}
#endif

// The server goes away while a piece is being read: every later step that needs it
// fails, and the run still ends with the failures listed.
class InstalacaoInterrompida : public Instalacao {
protected:
  InstalacaoInterrompida() { Papel = TestServers::Interrompivel; }
};

TEST_F(InstalacaoInterrompida, TheServerStoppingDuringTheDownloadStillEndsTheRun) {
  if (!TestServers::PodeControlar())
    GTEST_SKIP() << "stopping a test server needs the build machine's script";
  TConnectionPtr Trava = TestServers::Admin(Papel, "atualizador");
  TDatabase::ExecuteSql(*Trava, "LOCK TABLES executavel_det WRITE");

  Observador Obs;
  TInstalacao Run(P, Obs);
  std::thread Trabalho([&] { Run.ExecutarTudo(); });
  TConnectionPtr Vigia = TestServers::Admin(Papel);
  bool Bloqueado = false;
  for (int I = 0; I < 1200 && !Bloqueado; ++I) {
    Bloqueado = TDatabase::GetValue(*Vigia, "select count(*) from information_schema.processlist "
                                            "where info like 'SELECT binario%'")
                    .toInt() > 0;
    if (!Bloqueado)
      QThread::msleep(50);
  }
  EXPECT_TRUE(Bloqueado);
  Vigia.reset();
  TestServers::Parar(Papel);
  Trabalho.join();
  Trava.reset();
  TestServers::Retomar(Papel);

  EXPECT_EQ(Obs.Fins, 1);
  ASSERT_FALSE(Run.Erros().isEmpty());
  // The connection was lost, and it says so with the server's address: the piece was
  // never missing. The other files are not tried, nothing is placed.
  EXPECT_TRUE(Run.Erros()[0].Descricao.startsWith(
      "Não foi possível restaurar o arquivo \"Programas.zip\". Motivo: A conexão com o servidor \"" +
      P.Servidor.IP + "\" foi perdida ao baixar a parte 1 do arquivo (20"))
      << Texto(Run.Erros());
  EXPECT_FALSE(QString::fromStdString(Texto(Run.Erros())).contains("não está no servidor"));
  EXPECT_EQ(Run.Erros()[1], TFalhasInstalacao::VersaoMantida(Dir)) << Texto(Run.Erros());
  EXPECT_EQ(Run.Erros().back().Titulo, TFalhasInstalacao::SalvarLog("").Titulo) << Texto(Run.Erros());
  EXPECT_FALSE(QFileInfo::exists(Dir + "UpdateTemp"));
  EXPECT_FALSE(QFileInfo::exists(Dir + "Programas.zip"));
  EXPECT_FALSE(QFileInfo::exists(Dir + "a.exe"));
}

// Waits until the piece read of the run is blocked on the table lock.
bool LeituraBloqueada(int Papel) {
  TConnectionPtr Vigia = TestServers::Admin(Papel);
  for (int I = 0; I < 1200; ++I) {
    if (TDatabase::GetValue(*Vigia, "select count(*) from information_schema.processlist "
                                    "where info like 'SELECT binario%'")
            .toInt() > 0)
      return true;
    QThread::msleep(50);
  }
  return false;
}

// Sets an environment variable for the life of the object.
class Variavel {
public:
  Variavel(const char *Nome, const QByteArray &Valor) : FNome(Nome), FAntes(qgetenv(Nome)) {
    FExistia = qEnvironmentVariableIsSet(Nome);
    qputenv(Nome, Valor);
  }
  ~Variavel() {
    if (FExistia)
      qputenv(FNome, FAntes);
    else
      qunsetenv(FNome);
  }

private:
  const char *FNome;
  QByteArray FAntes;
  bool FExistia = false;
};

// The server stops answering without closing the connection (a host that vanished):
// the read gives up after its time limit, the later steps fail to connect, and the
// run ends with the failures listed. The limit is shortened so that this takes seconds.
TEST_F(InstalacaoInterrompida, AServerThatStopsAnsweringStillEndsTheRun) {
  if (!TestServers::PodeControlar())
    GTEST_SKIP() << "stopping a test server needs the build machine's script";
  const Variavel TempoLimite("KAP_DB_IO_TIMEOUT", "3");
  TConnectionPtr Trava = TestServers::Admin(Papel, "atualizador");
  TDatabase::ExecuteSql(*Trava, "LOCK TABLES executavel_det WRITE");

  Observador Obs;
  TInstalacao Run(P, Obs);
  std::future<void> Trabalho = std::async(std::launch::async, [&] { Run.ExecutarTudo(); });
  const bool Bloqueado = LeituraBloqueada(Papel);
  bool Terminou = false;
  {
    // Thawed in every case, also when a check below fails.
    TestServers::Congelar(Papel);
    struct Descongelar {
      int Papel;
      ~Descongelar() { TestServers::Descongelar(Papel); }
    } Garantia{Papel};
    Terminou = Trabalho.wait_for(std::chrono::minutes(3)) == std::future_status::ready;
  }
  Trava.reset(); // lets a run that did not end go on, so that it can be joined
  Trabalho.wait();

  EXPECT_TRUE(Bloqueado);
  EXPECT_TRUE(Terminou);
  EXPECT_EQ(Obs.Fins, 1);
  ASSERT_FALSE(Run.Erros().isEmpty());
  EXPECT_TRUE(Run.Erros()[0].Descricao.startsWith(
      "Não foi possível restaurar o arquivo \"Programas.zip\". Motivo: A conexão com o servidor \"" +
      P.Servidor.IP + "\" foi perdida ao baixar a parte 1 do arquivo (2013: "))
      << Texto(Run.Erros());
  EXPECT_EQ(Run.Erros().back().Titulo, TFalhasInstalacao::SalvarLog("").Titulo) << Texto(Run.Erros());
  EXPECT_FALSE(QFileInfo::exists(Dir + "UpdateTemp"));
}

// A link that goes bad during the download: after a few pieces it brings a byte a second.
// Once nothing worth the name has arrived for the limit (shortened here, 60 s by default),
// the download ends with that reason and the server's address, the figures having shown
// the wait; the other steps still run (their connections are short and pass).
TEST_F(Instalacao, ATricklingLinkEndsTheDownloadAfterTheLimit) {
  const Variavel Limite("KAP_LIMITE_SEM_PROGRESSO", "3");
  Fixtures::CriarAtualizador(
      Papel, {PacoteArmazenado(5, 2024050101,
                               {ArquivoArmazenado("Lento.dll", Fixtures::Bytes(2 << 20, 9), 64 << 10),
                                ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel64())})});
  TProxyLento Proxy(TestServers::Net() + ".9", TestServers::Address(Papel), 3306, 256 << 10,
                    std::chrono::seconds(1));
  ASSERT_TRUE(Proxy.Ok());
  P.Servidor.IP = QStringLiteral("%1.9:%2").arg(TestServers::Net()).arg(Proxy.Porta());
  ASSERT_TRUE(QDir().mkpath(Dir));
  Gravar(Dir + "version.upd", "[Pacote]\r\nVersao=7\r\n");

  const TErrosInstalacao Erros = Executar();

  EXPECT_GE(Proxy.Gotejando(), 1);
  ASSERT_GE(Erros.size(), 2) << Texto(Erros);
  EXPECT_TRUE(
      QRegularExpression(QRegularExpression::escape(
                             "Não foi possível restaurar o arquivo \"Lento.dll\". Motivo: O servidor \"" +
                             P.Servidor.IP + "\" não enviou dados por 3 s ao baixar a parte ") +
                         "\\d+ do arquivo; a conexão foi encerrada\\.$")
          .match(Erros[0].Descricao)
          .hasMatch())
      << Texto(Erros);
  EXPECT_EQ(Erros[1], TFalhasInstalacao::VersaoMantida(Dir));
  const auto Espera = std::find_if(Progressos.begin(), Progressos.end(),
                                   [](const TProgressoInstalacao &F) { return F.Parado > 0; });
  ASSERT_NE(Espera, Progressos.end());
  EXPECT_TRUE(TTextoProgresso::Texto(*Espera).contains(", sem dados do servidor há "))
      << TTextoProgresso::Texto(*Espera).toStdString();
  EXPECT_EQ(Ler(Dir + "version.upd"), "[Pacote]\r\nVersao=7\r\n");
  EXPECT_FALSE(QFileInfo::exists(Dir + "Lento.dll"));
  EXPECT_FALSE(QFileInfo::exists(Dir + "UpdateTemp"));
  EXPECT_EQ(Valor("select count(*) from didizuruvi_vidaveve_log").toInt(), 1);
}

} // namespace

namespace {

// The wizard's way: the sub-steps on worker tasks, one after the other.
class ObservadorDeTarefas : public Observador {
public:
  void SetStatus(const QString &Texto) override {
    std::lock_guard<std::mutex> Guard(Lock);
    Threads.insert(std::this_thread::get_id());
    Observador::SetStatus(Texto);
  }
  void FimExecucao() override {
    std::lock_guard<std::mutex> Guard(Lock);
    Observador::FimExecucao();
  }
  std::mutex Lock;
  std::set<std::thread::id> Threads;
};

TEST_F(Instalacao, OnWorkerTasksTheSubStepsRunInOrderAndHandOverTheEnd) {
  auto Obs = std::make_shared<ObservadorDeTarefas>();
  const auto Execucao = TExecucaoEmTarefas::Iniciar(P, Obs);
  ASSERT_TRUE(Execucao->AguardarTermino(std::chrono::minutes(2)));

  std::lock_guard<std::mutex> Guard(Obs->Lock);
  EXPECT_EQ(Obs->Fins, 1);
  EXPECT_FALSE(Obs->Threads.count(std::this_thread::get_id()));
  EXPECT_EQ(Obs->Status, QStringList({"Criando diretórios...", "", "Copiando arquivos do sistema...", "",
                                      "Registrando DLLs...", "", "Criando atalhos...", ""}));
  EXPECT_EQ(Texto(Execucao->Instalacao().Erros()), Texto(Obs->Erros));
  EXPECT_EQ(Obs->Erros.size(), 3);
  EXPECT_EQ(Ler(Dir + "a.exe"), "programa a");
}

// An observer whose calls of one kind fail: the run still ends and lets its tasks go.
class ObservadorQueFalha : public ObservadorDeTarefas {
public:
  explicit ObservadorQueFalha(QString Chamada) : FChamada(std::move(Chamada)) {}
  void SetStatus(const QString &Texto) override {
    ObservadorDeTarefas::SetStatus(Texto);
    Falhar("SetStatus");
  }
  void AdicionarErro(const TerroInstalacao &Erro) override {
    {
      std::lock_guard<std::mutex> Guard(Lock);
      Observador::AdicionarErro(Erro);
    }
    Falhar("AdicionarErro");
  }
  void FimExecucao() override {
    ObservadorDeTarefas::FimExecucao();
    Falhar("FimExecucao");
  }

private:
  void Falhar(const QString &Chamada) const {
    if (Chamada == FChamada)
      throw std::runtime_error("the observer failed");
  }
  QString FChamada;
};

TEST_F(Instalacao, AnObserverThatRaisesDoesNotKeepTheRunAlive) {
  for (const QString &Chamada :
       {QStringLiteral("SetStatus"), QStringLiteral("AdicionarErro"), QStringLiteral("FimExecucao")}) {
    SCOPED_TRACE(Chamada.toStdString());
    auto Obs = std::make_shared<ObservadorQueFalha>(Chamada);
    std::shared_ptr<TExecucaoEmTarefas> Execucao = TExecucaoEmTarefas::Iniciar(P, Obs);
    ASSERT_TRUE(Execucao->AguardarTermino(std::chrono::minutes(2)));
    EXPECT_FALSE(Execucao->Instalacao().Erros().isEmpty());
    // Once its last task is over, nothing holds the run but this test.
    const std::weak_ptr<TExecucaoEmTarefas> Fraca = Execucao;
    Execucao.reset();
    for (int I = 0; I < 600 && !Fraca.expired(); ++I)
      QThread::msleep(50);
    EXPECT_TRUE(Fraca.expired());
  }
}

// A stop request (the wizard closing during the run) ends the running sub-step at its
// next check, as a signal ends kapinst's: the temporary files go, the configuration
// files are not written, no other sub-step starts. It is that run's alone: the next
// run of the process installs whole.
TEST_F(Instalacao, AStopRequestEndsTheRunningSubStepAndStartsNoOther) {
  auto Obs = std::make_shared<ObservadorDeTarefas>();
  // The observer reaches the run without owning it: the run owns the observer.
  std::promise<std::weak_ptr<TExecucaoEmTarefas>> Pronta;
  std::shared_future<std::weak_ptr<TExecucaoEmTarefas>> Fraca = Pronta.get_future().share();
  Obs->AoStatus = [Fraca](const QString &Texto) {
    if (Texto != "Copiando arquivos do sistema...")
      return;
    if (const auto Execucao = Fraca.get().lock())
      Execucao->SolicitarParada();
  };
  const auto Execucao = TExecucaoEmTarefas::Iniciar(P, Obs);
  Pronta.set_value(Execucao);
  ASSERT_TRUE(Execucao->AguardarTermino(std::chrono::minutes(2)));

  std::lock_guard<std::mutex> Guard(Obs->Lock);
  EXPECT_EQ(Obs->Fins, 0);
  EXPECT_EQ(Obs->Status, QStringList({"Criando diretórios...", "", "Copiando arquivos do sistema...", ""}));
  EXPECT_TRUE(Execucao->Instalacao().Interrompida());
  EXPECT_EQ(Texto(Obs->Erros), Texto({TFalhasInstalacao::Interrompida()}));
  EXPECT_FALSE(QFileInfo::exists(Dir + "a.exe"));
  EXPECT_FALSE(QFileInfo::exists(Dir + "UpdateTemp"));
  EXPECT_FALSE(QFileInfo::exists(Dir + "sistema_kap.ini"));
  EXPECT_TRUE(Fake->Shortcuts.empty());

  auto Seguinte = std::make_shared<ObservadorDeTarefas>();
  const auto Inteira = TExecucaoEmTarefas::Iniciar(P, Seguinte);
  ASSERT_TRUE(Inteira->AguardarTermino(std::chrono::minutes(2)));
  EXPECT_FALSE(Inteira->Instalacao().Interrompida());
  EXPECT_EQ(Ler(Dir + "a.exe"), "programa a");
}

} // namespace

namespace {

// A small package of one program and the two libraries, all of one architecture.
QList<PacoteArmazenado> PacoteDeBibliotecas(const QByteArray &Biblioteca, const QByteArray &Programa) {
  return {PacoteArmazenado(
      5, 2024050101,
      {ArquivoArmazenado("Vemar.exe", Programa), ArquivoArmazenado("midas.dll", Biblioteca),
       ArquivoArmazenado("grFingerX.dll", Biblioteca), ArquivoArmazenado("ORATOR10.TTF", "fonte 10")})};
}

} // namespace

// Each library by its own architecture: the system folder where programs of that
// architecture look, and the regsvr32 of that folder; a library with no place on the
// system is listed with its real cause.
TEST_F(Instalacao, EachLibraryGoesToTheFolderOfItsArchitecture) {
  struct Caso {
    const char *Nome;
    QByteArray Biblioteca;
    bool Sistema64;
    const char *Pasta; // "system32", "syswow64", or "" when there is none
    QString Falha;     // part of both libraries' entries; "" when none
  };
  const Caso Casos[] = {
      {"64-bit libraries, 64-bit system", BibliotecasPE::Registravel64(), true, "system32", ""},
      {"32-bit libraries, 64-bit system", BibliotecasPE::Registravel32(), true, "syswow64", ""},
      {"32-bit libraries, 32-bit system", BibliotecasPE::Registravel32(), false, "system32", ""},
      {"64-bit libraries, 32-bit system", BibliotecasPE::Registravel64(), false, "",
       "é uma biblioteca de 64 bits, e este sistema não tem pasta de sistema"},
      {"text instead of libraries", "Arquivo de demonstração\r\n", true, "", "não tem cabeçalho PE"},
  };
  for (const Caso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    FakePlatformGuard Sistema;
    Sistema->Adapters = Fake->Adapters;
    Sistema->SysWow64Dir = C.Sistema64 ? Sistema->WindowsDir + "syswow64/" : std::string();
    P.Desktop = Sistema.Root() + "Desktop/";
    Fixtures::CriarAtualizador(Papel, PacoteDeBibliotecas(C.Biblioteca, BibliotecasPE::Registravel32()));

    const TErrosInstalacao Erros = Executar();

    const QString Pasta = QString::fromStdString(Sistema->WindowsDir) + C.Pasta + "/";
    if (C.Falha.isEmpty()) {
      EXPECT_EQ(Texto(Erros), "");
      EXPECT_EQ(Ler(Pasta + "midas.dll"), C.Biblioteca);
      ASSERT_EQ(Sistema->RegisteredLibraries.size(), 2u);
      EXPECT_EQ(Sistema->RegisteredLibraries[0].Library, (Dir + "grFingerX.dll").toStdString());
      EXPECT_EQ(Sistema->RegisteredLibraries[1].Library, (Pasta + "midas.dll").toStdString());
      for (const FakePlatform::RegisterCall &R : Sistema->RegisteredLibraries)
        EXPECT_EQ(R.Regsvr32, (Pasta + "regsvr32.exe").toStdString());
    } else {
      ASSERT_EQ(Erros.size(), 2) << Texto(Erros);
      EXPECT_EQ(Erros[0].Titulo, QStringLiteral("Erro ao registrar a DLL grFinger.dll"));
      EXPECT_EQ(Erros[1].Titulo, QStringLiteral("Erro ao registrar a DLL midas.dll"));
      for (const TerroInstalacao &E : Erros)
        EXPECT_TRUE(E.Descricao.contains(C.Falha)) << E.Descricao.toStdString();
      EXPECT_TRUE(Sistema->RegisteredLibraries.empty());
      EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Sistema->SystemDir) + "midas.dll"));
    }
  }
}

// A package of 32-bit programs on a system that cannot run them: nothing is
// registered, one entry says what the system lacks (and how to add it), and the rest
// is installed so that the terminal works once the system is completed.
TEST_F(Instalacao, WithoutA32BitWineNothingIsRegisteredAndTheRestIsInstalled) {
  Fake->Execucao32 = Platform::TExecucao32Bits::WineSem32Bits;
  Fixtures::CriarAtualizador(
      Papel, PacoteDeBibliotecas(BibliotecasPE::Registravel32(), BibliotecasPE::Registravel32()));

  const TErrosInstalacao Erros = Executar();

  EXPECT_EQ(Texto(Erros),
            Texto({TFalhasInstalacao::SemExecucao32Bits(Platform::TExecucao32Bits::WineSem32Bits)}));
  EXPECT_EQ(Fake->Runs32BitCalls, 1);
  EXPECT_TRUE(Fake->RegisteredLibraries.empty());
  // midas.dll is where the 32-bit programs will look for it, not in system32.
  EXPECT_EQ(Ler(QString::fromStdString(Fake->SysWow64Dir) + "midas.dll"), BibliotecasPE::Registravel32());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Fake->SystemDir) + "midas.dll"));
  EXPECT_EQ(Ler(QString::fromStdString(Fake->FontsDir) + "ORATOR10.TTF"), "fonte 10");
  EXPECT_TRUE(QFileInfo::exists(Dir + "connection.conf"));
  EXPECT_EQ(Valor("select count(*) from identificacao_terminais").toInt(), 1);
  EXPECT_EQ(Valor("select count(*) from didizuruvi_vidaveve_log").toInt(), 1);
  EXPECT_EQ(Fake->Shortcuts.size(), 4u);
}

// A package without midas.dll: the copy a system folder already holds is registered
// where it lies, by the regsvr32 of its folder; with none, the entry says so.
TEST_F(Instalacao, MidasAlreadyInTheSystemFolderIsRegisteredWhenThePackageHasNone) {
  Fixtures::CriarAtualizador(
      Papel, {PacoteArmazenado(5, 2024050101,
                               {ArquivoArmazenado("Vemar.exe", BibliotecasPE::Registravel32()),
                                ArquivoArmazenado("grFingerX.dll", BibliotecasPE::Registravel32())})});
  struct Caso {
    const char *Nome;
    QString Copia;      // the folder (under the Windows folder) holding a midas.dll; "" none
    QByteArray Bytes;   // its bytes
    QString Registrada; // the folder it is registered in; "" none
  };
  const Caso Casos[] = {
      {"32-bit copy in syswow64", "syswow64", BibliotecasPE::Registravel32(), "syswow64"},
      {"64-bit copy in system32", "system32", BibliotecasPE::Registravel64(), "system32"},
      {"none", "", {}, ""},
  };
  for (const Caso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    FakePlatformGuard Sistema;
    Sistema->Adapters = Fake->Adapters;
    P.Desktop = Sistema.Root() + "Desktop/";
    const QString Windows = QString::fromStdString(Sistema->WindowsDir);
    if (!C.Copia.isEmpty())
      Gravar(Windows + C.Copia + "/midas.dll", C.Bytes);

    const TErrosInstalacao Erros = Executar();

    QStringList Registradas;
    for (const std::string &B : Sistema->Registered())
      Registradas << QString::fromStdString(B);
    EXPECT_TRUE(Registradas.contains(Dir + "grFingerX.dll")) << Texto(Erros);
    if (C.Registrada.isEmpty()) {
      EXPECT_EQ(Texto(Erros), Texto({TFalhasInstalacao::Midas(TFalhaBiblioteca::De(
                                  TFalhaBiblioteca::TCausa::NaoEncontrada, Dir + "midas.dll"))}));
      EXPECT_EQ(Registradas.size(), 1);
    } else {
      EXPECT_EQ(Texto(Erros), "");
      const QString Pasta = Windows + C.Registrada + "/";
      EXPECT_TRUE(Registradas.contains(Pasta + "midas.dll")) << Registradas.join(' ').toStdString();
      EXPECT_EQ(Sistema->RegisteredLibraries.back().Regsvr32, (Pasta + "regsvr32.exe").toStdString());
      EXPECT_EQ(Ler(Pasta + "midas.dll"), C.Bytes);
    }
  }
}

// The program that makes the user's Wine ready does not answer: one entry names it and
// its time, nothing more is asked of that Wine (no probe, no registration), and the
// rest of the run is done.
TEST_F(Instalacao, AWineThatDoesNotAnswerIsNamedAndTheRunGoesOn) {
  Fake->NeedsPreparing = true;
  Fake->PrepareSystemFoldersResult = false;
  Fake->PrepareSystemFoldersProgram = Platform::TFimDoPrograma::De(
      Platform::TFimDoPrograma::TComo::SemResposta, 0, "wineboot", 5 * 60 * 1000);
  Fixtures::CriarAtualizador(
      Papel, PacoteDeBibliotecas(BibliotecasPE::Registravel32(), BibliotecasPE::Registravel32()));

  const TErrosInstalacao Erros = Executar();

  EXPECT_EQ(Texto(Erros), Texto({TFalhasInstalacao::PrepararWine(Fake->PrepareSystemFoldersProgram)}));
  EXPECT_EQ(Fake->Runs32BitCalls, 0);
  EXPECT_TRUE(Fake->RegisteredLibraries.empty());
  EXPECT_EQ(Ler(QString::fromStdString(Fake->SysWow64Dir) + "midas.dll"), BibliotecasPE::Registravel32());
  EXPECT_EQ(Fake->AddedFonts.size(), 2u);
  EXPECT_EQ(Valor("select count(*) from didizuruvi_vidaveve_log").toInt(), 1);
  EXPECT_EQ(Fake->Shortcuts.size(), 4u);
}

// A probe that gave no answer is said as such, without the commands that add wine32;
// nothing is registered.
TEST_F(Instalacao, AProbeThatGaveNoAnswerIsNotAWineWithout32Bits) {
  Fake->Execucao32 = Platform::TExecucao32Bits::SondaSemResposta;
  Fake->Sonda32 = Platform::TFimDoPrograma::De(Platform::TFimDoPrograma::TComo::SemUsuario, EPERM,
                                               "kap-sonda32.exe", 60000);
  Fixtures::CriarAtualizador(
      Papel, PacoteDeBibliotecas(BibliotecasPE::Registravel32(), BibliotecasPE::Registravel32()));

  const TErrosInstalacao Erros = Executar();

  EXPECT_EQ(Texto(Erros), Texto({TFalhasInstalacao::SemExecucao32Bits(Fake->Execucao32, Fake->Sonda32)}));
  EXPECT_FALSE(Erros.value(0).Descricao.contains(QStringLiteral("apt-get")));
  EXPECT_TRUE(Fake->RegisteredLibraries.empty());
  EXPECT_EQ(Fake->Shortcuts.size(), 4u);
}

// A shortcut whose icon tool did not answer is made with a generic icon, and says so.
TEST_F(Instalacao, AShortcutWhoseIconToolDidNotAnswerIsMadeAndNamed) {
  P.Servidor.Tipo = TTipoServidor::tsEscritorio;
  Fake->ShortcutIconTimeOut =
      Platform::TFimDoPrograma::De(Platform::TFimDoPrograma::TComo::SemResposta, 0, "wrestool", 30000);
  Fixtures::CriarAtualizador(Papel, PacoteDeBibliotecas(BibliotecasPE::Registravel64(), "programa"));

  const TErrosInstalacao Erros = Executar();

  EXPECT_EQ(Texto(Erros), Texto({TFalhasInstalacao::IconeDoAtalho(QStringLiteral("SistemaKAP Escritório"),
                                                                  *Fake->ShortcutIconTimeOut)}));
  EXPECT_EQ(Fake->Shortcuts.size(), 1u);
}

// Making the user's Wine prefix takes a while: the status says so, then the sub-step's
// own text comes back.
TEST_F(Instalacao, MakingTheWinePrefixIsSaid) {
  Fake->NeedsPreparing = true;
  Fixtures::CriarAtualizador(Papel, PacoteDeBibliotecas(BibliotecasPE::Registravel64(), "programa"));
  EXPECT_EQ(Texto(Executar()), "");
  EXPECT_EQ(Status, QStringList({"Criando diretórios...", "", "Copiando arquivos do sistema...", "",
                                 "Registrando DLLs...", "Preparando o Wine deste usuário…",
                                 "Registrando DLLs...", "", "Criando atalhos...", ""}));
  EXPECT_EQ(Fake->PrepareSystemFoldersCalls, 1);
}

// Without a network adapter the terminal is still configured and registered, with an
// empty address, and one entry tells the support team.
TEST_F(Instalacao, WithoutANetworkAdapterTheTerminalIsRegisteredWithoutAddress) {
  Fake->Adapters.clear();
  Fixtures::CriarAtualizador(Papel, PacoteDeBibliotecas(BibliotecasPE::Registravel64(), "programa"));

  EXPECT_EQ(Texto(Executar()), Texto({TFalhasInstalacao::SemAdaptadorDeRede()}));

  EXPECT_EQ(TIniFile(Dir + "connection.conf").ReadString("connection", "MacAdress", "x"), QString());
  EXPECT_FALSE(TIniFile(Dir + "sistema_kap.ini").ReadString("ip", "hash", "").isEmpty());
  EXPECT_EQ(Valor("select count(*) from identificacao_terminais where mac_address = ''").toInt(), 1);
  EXPECT_EQ(Valor("select count(*) from didizuruvi_vidaveve_log").toInt(), 1);
}
