// "kapinst instalar" run with sudo for an ordinary user who never ran Wine: the
// terminal is theirs, Wine works in a prefix made for them in their home, as them, and
// root's home is left alone. Real Wine, a real user made by the test (root only).
#include "Engine/FalhasInstalacao.h"
#include "posix/Spawn.h"
#include "support/ArquivosDeTeste.h"
#include "support/BibliotecasPE.h"
#include "support/Fixtures.h"
#include "support/Programas.h"
#include "support/TestServers.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using Fixtures::ArquivoArmazenado;

namespace {

const QString Banco = QStringLiteral("wine_inst_loja");

using ArquivosDeTeste::Ler;

using ArquivosDeTeste::FonteDoSistema;

// Whether this computer's Wine has its 32-bit part (Debian's wine32, of the i386
// architecture): its 32-bit loader.
bool WineCom32Bits() { return QFileInfo::exists(QStringLiteral("/usr/lib/wine/wine")); }

// A failure as kapinst writes it on standard error.
QString Linha(const TerroInstalacao &Erro) {
  return "kapinst: " + Erro.Titulo + ": " + Erro.Descricao +
         (Erro.LinkArtigo.isEmpty() ? QString() : "\nkapinst: " + Erro.LinkArtigo);
}

int Rodar(const QString &Programa, const QStringList &Argumentos, const QProcessEnvironment &Ambiente = {}) {
  QProcess P;
  if (!Ambiente.isEmpty())
    P.setProcessEnvironment(Ambiente);
  P.start(Programa, Argumentos);
  if (!P.waitForFinished(120000)) {
    P.kill();
    P.waitForFinished();
    return -1;
  }
  return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}

struct Dono {
  uid_t Uid;
  mode_t Modo;
};

Dono DonoDe(const QString &Caminho) {
  struct stat S {};
  if (lstat(QFile::encodeName(Caminho).constData(), &S) != 0)
    return {uid_t(-1), 0};
  return {S.st_uid, S.st_mode & 07777};
}

class KapinstComoUsuario : public ::testing::Test {
protected:
  void SetUp() override {
    if (geteuid() != 0)
      GTEST_SKIP() << "needs root: the test makes a user of its own and runs kapinst as sudo would";
    if (Platform::FindProgram("wine").empty() || Platform::FindProgram("wineserver").empty())
      GTEST_SKIP() << "needs Wine (Debian's wine and wine64; scripts/setup installs them)";
    if (Platform::FindProgram("useradd").empty() || Platform::FindProgram("userdel").empty())
      GTEST_SKIP() << "needs useradd and userdel";
    ASSERT_NE(BibliotecasPE::Registravel64(), "<ausente>") << "the registrable libraries were not built";

    ASSERT_TRUE(Pasta.isValid());
    // The user must reach their home and the terminal folder inside the test's folder.
    ASSERT_EQ(chmod(QFile::encodeName(Pasta.path()).constData(), 0755), 0);
    Home = Pasta.path() + "/casa";
    RaizHome = Pasta.path() + "/root-home";
    Raiz = Pasta.path() + "/raiz";
    ASSERT_TRUE(QDir().mkpath(RaizHome));
    Nome = QStringLiteral("kapt%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16,
                                        QLatin1Char('0'));
    ASSERT_EQ(Rodar("useradd", {"--no-create-home", "--home-dir", Home, "--shell", "/usr/sbin/nologin",
                                "--user-group", Nome}),
              0);
    Criado = true;
    const passwd *P = getpwnam(Nome.toUtf8().constData());
    ASSERT_NE(P, nullptr);
    Uid = P->pw_uid;
    Gid = P->pw_gid;
    Desktop = Home + "/Desktop/";
    ASSERT_TRUE(QDir().mkpath(Desktop));
    for (const QString &D : {Home, Desktop})
      ASSERT_EQ(chown(QFile::encodeName(D).constData(), Uid, Gid), 0);

    Fixtures::BancoLoja Loja;
    Loja.Usuarios = {{7, "MARIA", "segredo"}};
    Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Loja);
    CriarPacote(BibliotecasPE::Registravel64());
  }

  // The package, with grFingerX.dll and midas.dll of one architecture.
  void CriarPacote(const QByteArray &Biblioteca) {
    const QByteArray Zip = ZipFixture::Criar({{.Nome = "a.exe", .Conteudo = "programa a"},
                                              {.Nome = "sub/b.dll", .Conteudo = "b", .Comprimir = false}});
    Fixtures::CriarAtualizador(
        TestServers::Geral,
        {Fixtures::PacoteArmazenado(
            3, 2024060101,
            {ArquivoArmazenado("Programas.zip", Zip, 100), ArquivoArmazenado("grFingerX.dll", Biblioteca),
             ArquivoArmazenado("midas.dll", Biblioteca),
             ArquivoArmazenado("ORATOR10.TTF", FonteDoSistema("LiberationMono-Regular.ttf")),
             ArquivoArmazenado("ORATOR15.TTF", FonteDoSistema("LiberationMono-Bold.ttf"))})});
  }

  // wineserver as the user, on their prefix: "-w" waits until it has ended by itself
  // (it writes the registry files then), "-k" ends it at once.
  void WineserverDoUsuario(const QString &Opcao) {
    QProcessEnvironment Ambiente;
    Ambiente.insert("PATH", qEnvironmentVariable("PATH"));
    Ambiente.insert("WINEPREFIX", Home + "/.wine");
    Ambiente.insert("HOME", Home);
    Rodar("setpriv",
          {"--reuid", QString::number(Uid), "--regid", QString::number(Gid), "--clear-groups", "wineserver",
           Opcao},
          Ambiente);
  }

  // Whether programs of the user still run, after at most 20 s for them to end.
  bool ProgramasDoUsuarioRodando() {
    for (int I = 0; I < 200; ++I) {
      // Zombies wait for init to collect them; they run nothing.
      if (Rodar("pgrep", {"-r", "R,S,D,T,t", "-u", QString::number(Uid)}) != 0)
        return false;
      QThread::msleep(100);
    }
    return true;
  }

  // The user's Wine is shut down and waited for, then the user goes.
  void TearDown() override {
    if (!Criado)
      return;
    WineserverDoUsuario("-k");
    const bool Sobrou = ProgramasDoUsuarioRodando();
    EXPECT_FALSE(Sobrou) << "processes of the test user are still running";
    if (Sobrou)
      Rodar("pkill", {"-KILL", "-u", QString::number(Uid)});
    EXPECT_EQ(Rodar("userdel", {"--force", Nome}), 0);
  }

  // kapinst run with sudo's environment for the test's user (and Mais).
  Programas::TSaida Instalar(const QMap<QString, QString> &Mais = {}) {
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    // What sudo leaves: root's HOME (here a folder of the test, to see that nothing
    // lands in it), the user in SUDO_UID/SUDO_USER, no WINEPREFIX, no display.
    Ambiente.insert("HOME", RaizHome);
    Ambiente.insert("SUDO_UID", QString::number(Uid));
    Ambiente.insert("SUDO_GID", QString::number(Gid));
    Ambiente.insert("SUDO_USER", Nome);
    for (const char *Variavel : {"WINEPREFIX", "PKEXEC_UID", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME",
                                 "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
      Ambiente.remove(Variavel);
    Ambiente.insert("KAP_SENHA", "segredo");
    for (auto I = Mais.cbegin(); I != Mais.cend(); ++I)
      Ambiente.insert(I.key(), I.value());
    Programas::TOpcoes Opcoes;
    Opcoes.Ambiente = Ambiente;
    Opcoes.LimiteMs = 600000;
    return Programas::Executar(Programas::Caminho("kapinst"),
                               {"instalar", "--servidor", TestServers::Address(TestServers::Geral), "--banco",
                                Banco, "--local", Raiz, "--usuario", "7"},
                               Opcoes);
  }

  // The libraries' registrations as the user's registry keeps them (written when their
  // wineserver has ended).
  QByteArray RegistroDoUsuario() {
    WineserverDoUsuario("-w");
    const QByteArray Registro = Ler(Home + "/.wine/user.reg");
    const qsizetype Inicio = Registro.indexOf("[Software\\\\KapTestes\\\\Registrados]");
    return Inicio < 0 ? QByteArray() : Registro.mid(Inicio, Registro.indexOf("\n\n", Inicio) - Inicio);
  }

  QTemporaryDir Pasta;
  QString Home, RaizHome, Raiz, Desktop, Nome;
  uid_t Uid = 0;
  gid_t Gid = 0;
  bool Criado = false;
};

TEST_F(KapinstComoUsuario, TheTerminalAndTheWinePrefixAreTheUsers) {
  const bool WineDoRootExistia = QFileInfo::exists("/root/.wine");
  const Programas::TSaida S = Instalar();

  EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
  EXPECT_EQ(S.Erro, QString()); // no failure entry: libraries, fonts, shortcuts all done

  // Every file of the terminal is the user's; the password files theirs alone.
  const QString Dir = Raiz + "/SistemaKAP_ret/";
  EXPECT_EQ(DonoDe(Dir).Uid, Uid);
  int Arquivos = 0;
  QDirIterator Todos(Dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                     QDirIterator::Subdirectories);
  while (Todos.hasNext()) {
    const QString Caminho = Todos.next();
    ++Arquivos;
    EXPECT_EQ(DonoDe(Caminho).Uid, Uid) << Caminho.toStdString();
  }
  EXPECT_GE(Arquivos, 9);
  for (const char *Arquivo : {"connection.conf", "sistema_kap.ini", "conf_vemar.ini"}) {
    const Dono D = DonoDe(Dir + Arquivo);
    EXPECT_EQ(D.Uid, Uid) << Arquivo;
    EXPECT_EQ(D.Modo & 0077 & ~0040, 0u) << Arquivo << " mode " << std::oct << D.Modo;
  }
  EXPECT_EQ(DonoDe(Dir + "version.upd").Uid, Uid);

  // Launchers and the Internet shortcut on the user's desktop, theirs.
  const QStringList Entradas = QDir(Desktop).entryList(QDir::Files);
  EXPECT_EQ(Entradas, QStringList({"Balcão.desktop", "Caixa.desktop", "SistemaKAP.desktop",
                                   "Tolv Prela Kap - YouTube.desktop", "VemarNFe.desktop"}));
  for (const QString &Entrada : Entradas) {
    EXPECT_EQ(DonoDe(Desktop + Entrada).Uid, Uid) << Entrada.toStdString();
    EXPECT_EQ(Programas::ValidarEntradaDesktop(Desktop + Entrada), QString()) << Entrada.toStdString();
  }

  // A Wine prefix made for the user, in their home, with the library and the fonts. The
  // registry files are written when the user's wineserver ends, a moment after the run.
  WineserverDoUsuario("-w");
  const QString Prefixo = Home + "/.wine/";
  EXPECT_EQ(DonoDe(Prefixo).Uid, Uid);
  EXPECT_TRUE(QFileInfo::exists(Prefixo + "system.reg"));
  EXPECT_EQ(Ler(Prefixo + "drive_c/windows/system32/midas.dll"), BibliotecasPE::Registravel64());
  EXPECT_EQ(DonoDe(Prefixo + "drive_c/windows/system32/midas.dll").Uid, Uid);
  EXPECT_EQ(Ler(Prefixo + "drive_c/windows/Fonts/ORATOR10.TTF"),
            FonteDoSistema("LiberationMono-Regular.ttf"));
  EXPECT_EQ(Ler(Prefixo + "drive_c/windows/Fonts/ORATOR15.TTF"), FonteDoSistema("LiberationMono-Bold.ttf"));
  EXPECT_EQ(DonoDe(Prefixo + "drive_c/windows/Fonts/ORATOR10.TTF").Uid, Uid);

  // The 64-bit libraries registered for real by the prefix's 64-bit regsvr32: their
  // DllRegisterServer ran and noted where it was loaded from.
  const QByteArray Registrados = RegistroDoUsuario();
  EXPECT_TRUE(Registrados.contains("\"midas.dll\"=\"C:\\\\windows\\\\system32\\\\midas.dll\""))
      << Registrados.toStdString();
  EXPECT_TRUE(Registrados.contains("\"grFingerX.dll\"=\"Z:")) << Registrados.toStdString();

  // Nothing for root.
  EXPECT_EQ(QDir(RaizHome).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(QFileInfo::exists("/root/.wine"), WineDoRootExistia);
}

// The retail system's real case: 32-bit libraries in the user's fresh 64-bit prefix.
// midas.dll goes where the 32-bit programs look (syswow64). This machine's Wine runs
// no 32-bit program (its kernel runs no 32-bit code): the run says so with the Debian
// commands, registers nothing and exits 1; a Wine with its 32-bit part registers them.
TEST_F(KapinstComoUsuario, ThirtyTwoBitLibrariesGoToSyswow64) {
  CriarPacote(BibliotecasPE::Registravel32());
  const Programas::TSaida S = Instalar();

  const QString Prefixo = Home + "/.wine/drive_c/windows/";
  EXPECT_EQ(Ler(Prefixo + "syswow64/midas.dll"), BibliotecasPE::Registravel32());
  EXPECT_FALSE(QFileInfo::exists(Prefixo + "system32/midas.dll"));
  EXPECT_EQ(DonoDe(Prefixo + "syswow64/midas.dll").Uid, Uid);
  EXPECT_TRUE(QFileInfo::exists(Raiz + "/SistemaKAP_ret/connection.conf"));
  EXPECT_TRUE(QFileInfo::exists(Desktop + "Caixa.desktop"));
  const QByteArray Registrados = RegistroDoUsuario();
  if (WineCom32Bits()) {
    EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
    EXPECT_TRUE(Registrados.contains("\"midas.dll\"=\"C:\\\\windows\\\\syswow64\\\\midas.dll\""))
        << Registrados.toStdString();
  } else {
    EXPECT_EQ(S.Status, 1);
    EXPECT_EQ(S.Erro,
              Linha(TFalhasInstalacao::SemExecucao32Bits(Platform::TExecucao32Bits::WineSem32Bits)) + "\n");
    EXPECT_EQ(Registrados, QByteArray());
  }
}

// A user who plants FIFOs where the prefix's fonts go, before their prefix is made:
// Wine's setup blocks opening them, in a program of a session of its own. The run
// stops waiting at its limit, ends the user's whole Wine, names wineboot and the time,
// and installs the rest; nothing of the user's keeps running.
TEST_F(KapinstComoUsuario, AWineBlockedByTheUsersFifosIsStoppedAndNamed) {
  const QString Fontes = Home + "/.wine/drive_c/windows/Fonts/";
  ASSERT_TRUE(QDir().mkpath(Fontes));
  for (const char *Fonte : {"ORATOR10.TTF", "ORATOR15.TTF"})
    ASSERT_EQ(mkfifo(QFile::encodeName(Fontes + Fonte).constData(), 0644), 0);
  ASSERT_EQ(Rodar("chown", {"-R", QString::number(Uid) + ":" + QString::number(Gid), Home + "/.wine"}), 0);

  const Programas::TSaida S = Instalar({{"KAP_LIMITE_PROGRAMAS", "20"}});

  EXPECT_EQ(S.Status, 1);
  const TerroInstalacao Wine = TFalhasInstalacao::PrepararWine(
      Platform::TFimDoPrograma::De(Platform::TFimDoPrograma::TComo::SemResposta, 0, "wineboot", 20000));
  EXPECT_TRUE(S.Erro.contains(Linha(Wine))) << S.Erro.toStdString();
  EXPECT_TRUE(S.Erro.contains(Linha(TFalhasInstalacao::FonteOrator()))) << S.Erro.toStdString();
  EXPECT_FALSE(S.Erro.contains("wine32")) << S.Erro.toStdString();
  EXPECT_TRUE(QFileInfo::exists(Raiz + "/SistemaKAP_ret/connection.conf"));
  EXPECT_TRUE(QFileInfo::exists(Desktop + "Caixa.desktop"));
  // Before the test's own clean-up: the run left none of the user's programs behind.
  EXPECT_FALSE(ProgramasDoUsuarioRodando()) << "the user's Wine was left running";
}

} // namespace
