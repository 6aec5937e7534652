// End-to-end run of "kapinst instalar" on Windows (or under Wine), against a test
// server: the installed folder and configuration files, the rows, the ".lnk" shortcuts
// and the Internet shortcut on the given desktop, the libraries copied to the system
// folder and registered by regsvr32, the fonts in the Fonts folder. The libraries are
// a real registrable DLL of the tests, which notes its registration in the registry.
#include "Engine/FalhasInstalacao.h"
#include "Formatos/IniFile.h"
#include "support/ArquivosDeTeste.h"
#include "support/BibliotecasPE.h"
#include "support/Fixtures.h"
#include "support/LinhasDaInstalacao.h"
#include "support/Programas.h"
#include "support/TestServers.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <windows.h>

using ArquivosDeTeste::Ler;
using Fixtures::ArquivoArmazenado;

namespace {

const QString Banco = QStringLiteral("cli_inst_win");
const wchar_t *const ChaveRegistrados = L"Software\\KapTestes\\Registrados";

QString PastaDoSistema(UINT (*Obter)(LPWSTR, UINT)) {
  wchar_t Texto[MAX_PATH] = {};
  const UINT N = Obter(Texto, MAX_PATH);
  return QDir::fromNativeSeparators(QString::fromWCharArray(Texto, int(N))) + QLatin1Char('/');
}

// The path a library noted when regsvr32 registered it; empty when it was not.
QString Registrada(const QString &Nome) {
  wchar_t Dados[MAX_PATH] = {};
  DWORD Tamanho = sizeof(Dados);
  if (RegGetValueW(HKEY_CURRENT_USER, ChaveRegistrados, reinterpret_cast<LPCWSTR>(Nome.utf16()),
                   RRF_RT_REG_SZ, nullptr, Dados, &Tamanho) != ERROR_SUCCESS)
    return QString();
  return QString::fromWCharArray(Dados);
}

QString PastaDe32Bits() {
  wchar_t Texto[MAX_PATH] = {};
  const UINT N = GetSystemWow64DirectoryW(Texto, MAX_PATH);
  return QDir::fromNativeSeparators(QString::fromWCharArray(Texto, int(N))) + QLatin1Char('/');
}

// Wine's own ntdll answers wine_get_version.
bool SobWine() {
  const HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
  return Ntdll && GetProcAddress(Ntdll, "wine_get_version") != nullptr;
}

// A font file: the build machine's, seen through Wine's drive of the whole file system.
QByteArray Fonte() {
  return Ler(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"));
}

class KapinstInstalarWindows : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Pasta.isValid());
    Raiz = Pasta.path() + "/raiz";
    Desktop = Pasta.path() + "/área/";
    ASSERT_TRUE(QDir().mkpath(Desktop));
    Dll = BibliotecasPE::Registravel64();
    ASSERT_NE(Dll, "<ausente>") << "the registrable test library was not built";
    FonteTeste = Fonte();
    if (FonteTeste.isEmpty())
      GTEST_SKIP() << "no font file to install (the build machine's are read through Wine)";
    RegDeleteTreeW(HKEY_CURRENT_USER, ChaveRegistrados);
    Fixtures::BancoLoja Loja;
    Loja.Usuarios = {{7, "MARIA", "segredo"}};
    Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Loja);
    CriarPacote(Dll);
  }

  void CriarPacote(const QByteArray &Biblioteca) {
    const QByteArray Zip = ZipFixture::Criar({{.Nome = "a.exe", .Conteudo = "programa a"},
                                              {.Nome = "Relatórios/ação.txt", .Conteudo = "acentos"}});
    Fixtures::CriarAtualizador(
        TestServers::Geral,
        {Fixtures::PacoteArmazenado(3, 2024060101,
                                    {ArquivoArmazenado("Programas.zip", Zip, 100),
                                     ArquivoArmazenado("Caixa.exe", Fixtures::Bytes(3000, 5), 1000),
                                     ArquivoArmazenado("grFingerX.dll", Biblioteca),
                                     ArquivoArmazenado("midas.dll", Biblioteca),
                                     ArquivoArmazenado("ORATOR10.TTF", FonteTeste)})});
  }

  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, ChaveRegistrados);
    DeleteFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(PastaDe32Bits() + "midas.dll").utf16()));
  }

  QProcessEnvironment Ambiente() const {
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert("KAP_SENHA", "segredo");
    return Ambiente;
  }
  QStringList Argumentos() const {
    return {"instalar",
            "--servidor",
            TestServers::Address(TestServers::Geral),
            "--banco",
            Banco,
            "--local",
            Raiz,
            "--usuario",
            "7",
            "--area-de-trabalho",
            Desktop};
  }

  Programas::TSaida Executar() {
    Programas::TOpcoes Opcoes;
    Opcoes.Ambiente = Ambiente();
    Opcoes.LimiteMs = 180000;
    return Programas::Executar(Programas::Caminho(QStringLiteral("kapinst")), Argumentos(), Opcoes);
  }

  // A package of version Numero whose files all say Letra.
  void Publicar(qint32 Id, qint64 Numero, const QByteArray &Letra, bool Quebrado = false) {
    QList<ArquivoArmazenado> Arquivos = {
        ArquivoArmazenado("Programas.zip",
                          ZipFixture::Criar({{.Nome = "a.exe", .Conteudo = "programa " + Letra},
                                             {.Nome = "sub/b.dll", .Conteudo = Letra}})),
        ArquivoArmazenado("Caixa.exe", Letra + Fixtures::Bytes(3000, 5), 1000),
        ArquivoArmazenado("novo.dll", Letra),
        ArquivoArmazenado("grFingerX.dll", Dll),
        ArquivoArmazenado("midas.dll", Dll),
        ArquivoArmazenado("ORATOR10.TTF", FonteTeste)};
    for (ArquivoArmazenado &A : Arquivos)
      A.Md5 = Quebrado ? std::optional<QString>(Fixtures::Md5("outros bytes")) : std::nullopt;
    Fixtures::CriarAtualizador(TestServers::Geral, {Fixtures::PacoteArmazenado(Id, Numero, Arquivos)});
  }

  QTemporaryDir Pasta;
  QString Raiz, Desktop;
  QByteArray Dll, FonteTeste;
};

TEST_F(KapinstInstalarWindows, InstallsTheTerminalWithWindowsShortcutsLibrariesAndFonts) {
  const Programas::TSaida S = Executar();

  EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
  EXPECT_EQ(S.Erro, QString());
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^Instalado em .*SistemaKAP_ret.: 7 arquivos, .*, 0 falhas\n$"))
          .match(S.Saida)
          .hasMatch())
      << S.Saida.toStdString();

  const QString Dir = Raiz + "/SistemaKAP_ret/";
  EXPECT_EQ(Ler(Dir + "a.exe"), "programa a");
  EXPECT_EQ(Ler(Dir + "Relatórios/ação.txt"), "acentos");
  EXPECT_EQ(Ler(Dir + "Caixa.exe"), Fixtures::Bytes(3000, 5));
  EXPECT_EQ(TIniFile(Dir + "version.upd").ReadString("Pacote", "Versao", ""), QStringLiteral("2024060101"));
  EXPECT_EQ(TIniFile(Dir + "sistema_kap.ini").ReadString("ip", "database", ""), Banco);
  EXPECT_TRUE(QFileInfo::exists(Dir + "connection.conf"));
  EXPECT_TRUE(QFileInfo::exists(Dir + "conf_vemar.ini"));

  // midas.dll in the system folder and registered from there; the fingerprint library
  // registered where it was put.
  const QString Sistema = PastaDoSistema(GetSystemDirectoryW);
  EXPECT_EQ(Ler(Sistema + "midas.dll"), Dll);
  EXPECT_EQ(QDir::fromNativeSeparators(Registrada("midas.dll")).toLower(), (Sistema + "midas.dll").toLower());
  const QString Leitor = Registrada("grFingerX.dll");
  EXPECT_FALSE(Leitor.isEmpty());
  EXPECT_EQ(Ler(Leitor), Dll) << Leitor.toStdString();
  EXPECT_EQ(Ler(PastaDoSistema(GetWindowsDirectoryW) + "Fonts/ORATOR10.TTF"), FonteTeste);

  // System: Qt takes a shortcut whose program is not there (none is, here) for a broken
  // link, and lists those only then.
  QStringList NoDesktop = QDir(Desktop).entryList(QDir::Files | QDir::System);
  NoDesktop.sort();
  EXPECT_EQ(NoDesktop.join('|').toStdString(),
            QStringLiteral("Balcão.lnk|Caixa.lnk|SistemaKAP.lnk|Tolv Prela Kap - YouTube.URL|VemarNFe.lnk")
                .toStdString());
  EXPECT_TRUE(Ler(Desktop + "Tolv Prela Kap - YouTube.URL").contains("URL=https://"));

  const TQueryPtr Log = LinhasDaInstalacao::DeUmaInstalacao(Banco);
  ASSERT_TRUE(Log);
  EXPECT_EQ(Log->FieldByName("usuario_nome").toString(), QStringLiteral("MARIA"));
}

// The retail system's 32-bit libraries: midas.dll goes to the 32-bit programs' system
// folder (SysWOW64) and the 32-bit regsvr32 registers both. Under a Wine without its
// 32-bit part (this machine's), that regsvr32 is missing: nothing is registered, the
// run says so with the Debian commands and ends with 1.
TEST_F(KapinstInstalarWindows, ThirtyTwoBitLibrariesGoToTheThirtyTwoBitSystemFolder) {
  const QByteArray Dll32 = BibliotecasPE::Registravel32();
  ASSERT_NE(Dll32, "<ausente>");
  const QString Sistema32 = PastaDe32Bits();
  ASSERT_NE(Sistema32, QStringLiteral("/")) << "a 64-bit system has its 32-bit folder";
  DeleteFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(Sistema32 + "midas.dll").utf16()));
  CriarPacote(Dll32);

  const Programas::TSaida S = Executar();

  EXPECT_EQ(Ler(Sistema32 + "midas.dll"), Dll32) << S.Erro.toStdString();
  EXPECT_NE(Ler(PastaDoSistema(GetSystemDirectoryW) + "midas.dll"), Dll32);
  if (QFileInfo::exists(Sistema32 + "regsvr32.exe")) {
    EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
    EXPECT_EQ(QDir::fromNativeSeparators(Registrada("midas.dll")).toLower(),
              (Sistema32 + "midas.dll").toLower());
  } else {
    EXPECT_EQ(S.Status, 1);
    const TerroInstalacao Falta = TFalhasInstalacao::SemExecucao32Bits(
        SobWine() ? Platform::TExecucao32Bits::WineSem32Bits : Platform::TExecucao32Bits::WindowsSem32Bits);
    EXPECT_TRUE(S.Erro.contains(Falta.Titulo + ": " + Falta.Descricao)) << S.Erro.toStdString();
    EXPECT_EQ(Registrada("midas.dll"), QString());
  }
  // System: Qt takes a shortcut whose program is not there for a broken link.
  EXPECT_TRUE(QDir(Desktop).entryList(QDir::Files | QDir::System).contains(QStringLiteral("Caixa.lnk")));
}

// Killed in the middle of the final pass (TerminateProcess, Windows' kill) over an older
// version: the next run finishes the pass first and says so (its own package, broken on
// purpose, places nothing), and the folder holds the newer version whole.
TEST_F(KapinstInstalarWindows, AKilledFinalPassIsFinishedByTheNextRun) {
  const QString Dir = Raiz + "/SistemaKAP_ret/";
  Publicar(3, 2024060101, "A");
  ASSERT_EQ(Executar().Status, 0);
  Publicar(4, 2024070101, "B");
  const QString Aviso = Pasta.path() + "/parado";
  QProcessEnvironment Pausa = Ambiente();
  Pausa.insert("KAP_TESTE_PAUSA", "passagem:2");
  Pausa.insert("KAP_TESTE_PAUSA_AVISO", Aviso);
  QProcess Processo;
  Processo.setProcessEnvironment(Pausa);
  Processo.start(Programas::Caminho(QStringLiteral("kapinst")), Argumentos());
  ASSERT_TRUE(Processo.waitForStarted());
  for (int I = 0; I < 2400 && !QFileInfo::exists(Aviso) && Processo.state() == QProcess::Running; ++I)
    QThread::msleep(50);
  const bool Parou = QFileInfo::exists(Aviso);
  Processo.kill();
  ASSERT_TRUE(Processo.waitForFinished(60000));
  ASSERT_TRUE(Parou) << Processo.readAllStandardError().toStdString();
  // The pass goes by name: the first two items are in place, the rest is not yet.
  EXPECT_EQ(Ler(Dir + "Caixa.exe"), "B" + Fixtures::Bytes(3000, 5));
  EXPECT_EQ(Ler(Dir + "a.exe"), "programa A");
  EXPECT_EQ(Ler(Dir + "novo.dll"), "A");

  Publicar(5, 2024080101, "C", true);
  const Programas::TSaida S = Executar();
  EXPECT_TRUE(
      S.Erro.contains(QStringLiteral("kapinst: Instalação anterior interrompida: A instalação anterior foi "
                                     "interrompida enquanto colocava os arquivos do pacote em")))
      << S.Erro.toStdString();
  EXPECT_TRUE(S.Erro.contains(QStringLiteral("Ela foi concluída agora"))) << S.Erro.toStdString();
  for (const char *Nome : {"sub/b.dll", "novo.dll"})
    EXPECT_EQ(Ler(Dir + Nome), "B") << Nome;
  EXPECT_EQ(Ler(Dir + "a.exe"), "programa B");
  EXPECT_EQ(TIniFile(Dir + "version.upd").ReadString("Pacote", "Versao", ""), QStringLiteral("2024070101"));
  EXPECT_FALSE(QFileInfo::exists(Dir + "UpdateTemp"));
}

} // namespace
