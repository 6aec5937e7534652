// "kapinst instalar" run with sudo for an ordinary user who never ran Wine: the
// terminal is theirs, Wine works in a prefix made for them in their home, as them, and
// root's home is left alone. Real Wine, a real user made by the test (root only).
#include "Engine/FalhasInstalacao.h"
#include "posix/Spawn.h"
#include "support/ArquivosDeTeste.h"
#include "support/Fixtures.h"
#include "support/Programas.h"
#include "support/TestServers.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

using ArquivosDeTeste::BibliotecaRegistravel;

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
    Dll = BibliotecaRegistravel();
    if (Dll.isEmpty())
      GTEST_SKIP() << "Wine's own dispex.dll was not found";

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
    const QByteArray Biblioteca = Ler(Dll);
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

  // The user's Wine is shut down and waited for, then the user goes.
  void TearDown() override {
    if (!Criado)
      return;
    WineserverDoUsuario("-k");
    bool Sobrou = true;
    for (int I = 0; I < 200 && Sobrou; ++I) {
      // Zombies wait for init to collect them; they run nothing.
      Sobrou = Rodar("pgrep", {"-r", "R,S,D,T,t", "-u", QString::number(Uid)}) == 0;
      if (Sobrou)
        QThread::msleep(100);
    }
    EXPECT_FALSE(Sobrou) << "processes of the test user are still running";
    if (Sobrou)
      Rodar("pkill", {"-KILL", "-u", QString::number(Uid)});
    EXPECT_EQ(Rodar("userdel", {"--force", Nome}), 0);
  }

  QTemporaryDir Pasta;
  QString Dll, Home, RaizHome, Raiz, Desktop, Nome;
  uid_t Uid = 0;
  gid_t Gid = 0;
  bool Criado = false;
};

TEST_F(KapinstComoUsuario, TheTerminalAndTheWinePrefixAreTheUsers) {
  const bool WineDoRootExistia = QFileInfo::exists("/root/.wine");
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
  Programas::TOpcoes Opcoes;
  Opcoes.Ambiente = Ambiente;
  Opcoes.LimiteMs = 600000;
  const Programas::TSaida S =
      Programas::Executar(Programas::Caminho("kapinst"),
                          {"instalar", "--servidor", TestServers::Address(TestServers::Geral), "--banco",
                           Banco, "--local", Raiz, "--usuario", "7"},
                          Opcoes);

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
  EXPECT_EQ(Ler(Prefixo + "drive_c/windows/system32/midas.dll"), Ler(Dll));
  EXPECT_EQ(DonoDe(Prefixo + "drive_c/windows/system32/midas.dll").Uid, Uid);
  EXPECT_EQ(Ler(Prefixo + "drive_c/windows/Fonts/ORATOR10.TTF"),
            FonteDoSistema("LiberationMono-Regular.ttf"));
  EXPECT_EQ(Ler(Prefixo + "drive_c/windows/Fonts/ORATOR15.TTF"), FonteDoSistema("LiberationMono-Bold.ttf"));
  EXPECT_EQ(DonoDe(Prefixo + "drive_c/windows/Fonts/ORATOR10.TTF").Uid, Uid);

  // Nothing for root.
  EXPECT_EQ(QDir(RaizHome).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(QFileInfo::exists("/root/.wine"), WineDoRootExistia);
}

} // namespace
