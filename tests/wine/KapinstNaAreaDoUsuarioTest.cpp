// "kapinst instalar" run with sudo for an ordinary user who names a folder of the system
// as their desktop in their user-dirs.dirs, and anyone on the computer reading the
// terminal folder while the run writes the database password, also when the run is
// killed right then. The attacks fail and the installation still does what it should.
// Real Wine in the user's own prefix; a real user made by the test (root only). What
// they plant in their Fonts folder is in tests/cli (their own Wine would wait on it).
#include "Engine/FalhasInstalacao.h"
#include "posix/Spawn.h"
#include "support/ArquivosDeTeste.h"
#include "support/BibliotecasPE.h"
#include "support/Fixtures.h"
#include "support/Programas.h"
#include "support/TestServers.h"
#include "support/UsuarioDeTeste.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using ArquivosDeTeste::FonteDoSistema;
using ArquivosDeTeste::Gravar;
using ArquivosDeTeste::Ler;
using Fixtures::ArquivoArmazenado;

namespace {

const QString Banco = QStringLiteral("wine_area_loja");
constexpr uid_t Ninguem = 65534;
const QStringList Secretos = {"connection.conf", "sistema_kap.ini", "conf_vemar.ini"};

std::string Std(const QString &Texto) { return Texto.toStdString(); }

// A failure as kapinst writes it on standard error, ending its line.
QString Linha(const TerroInstalacao &Erro) {
  return "kapinst: " + Erro.Titulo + ": " + Erro.Descricao + "\n" +
         (Erro.LinkArtigo.isEmpty() ? QString() : "kapinst: " + Erro.LinkArtigo + "\n");
}

// A reader of another account (nobody) who tries, over and over, every file of the
// terminal folder that could hold the password, the temporary ones included; what it
// managed to read is its output.
class TLeitorAlheio {
public:
  explicit TLeitorAlheio(const QString &Dir, const QString &Parar) {
    QString Arquivos;
    for (const QString &Nome : Secretos)
      Arquivos += " '" + Dir + Nome + "' '" + Dir + "'." + Nome + ".*";
    FProcesso.start("setpriv", {"--reuid", QString::number(Ninguem), "--regid", QString::number(Ninguem),
                                "--clear-groups", "--", "/bin/sh", "-c",
                                "while [ ! -e '" + Parar + "' ]; do cat" + Arquivos + " 2>/dev/null; done"});
  }
  // One more pass after the run, then its output.
  QByteArray Parar(const QString &Sinal) {
    Gravar(Sinal, "");
    EXPECT_TRUE(FProcesso.waitForFinished(60000));
    return FProcesso.readAllStandardOutput();
  }

private:
  QProcess FProcesso;
};

class KapinstNaAreaDoUsuario : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (geteuid() != 0 || Platform::FindProgram("wine").empty() ||
        Platform::FindProgram("wineserver").empty())
      return;
    Suite = std::make_unique<TSuite>();
    ASSERT_TRUE(Suite->Pasta.isValid());
    Suite->Usuario = std::make_unique<UsuarioDeTeste>(Suite->Pasta);
    if (!Suite->Usuario->Pronto())
      return;
    // The user's own Wine prefix, made once: each run then only registers and copies.
    const QString Home = Suite->Usuario->Home();
    Suite->Pronto = Suite->Usuario->Executar("wine", {"wineboot", "--init"}, AmbienteWine(), 600000) == 0;
    Suite->Usuario->Executar("wineserver", {"-w"}, AmbienteWine(), 120000);
  }

  static QStringList AmbienteWine() {
    const QString Home = Suite->Usuario->Home();
    return {"HOME=" + Home, "WINEPREFIX=" + Home + "/.wine", "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d"};
  }

  static void TearDownTestSuite() {
    if (Suite && Suite->Usuario && Suite->Usuario->Criado())
      Suite->Usuario->Executar("wineserver", {"-k"}, AmbienteWine());
    Suite.reset();
  }

  void SetUp() override {
    if (!Suite || !Suite->Usuario)
      GTEST_SKIP() << "needs root and Wine: the test makes a user of its own and runs kapinst as sudo would";
    if (!Suite->Usuario->Pronto())
      GTEST_SKIP() << Std(Suite->Usuario->Motivo());
    ASSERT_TRUE(Suite->Pronto) << "the user's Wine prefix could not be made";
    U = Suite->Usuario.get();
    ASSERT_TRUE(Pasta.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(Pasta.path()).constData(), 0755), 0);
    Raiz = Pasta.path() + "/raiz";
    Dir = Raiz + "/SistemaKAP_ret/";
    RaizHome = Pasta.path() + "/root-home";
    Fontes = U->Home() + "/.wine/drive_c/windows/Fonts/";
    ASSERT_TRUE(QDir().mkpath(RaizHome));
    ASSERT_TRUE(QDir().mkpath(Raiz));
    Desktop = U->CriarPasta("Desktop");
    QFile::remove(U->Home() + "/.config/user-dirs.dirs");
    for (const char *Fonte : {"ORATOR10.TTF", "ORATOR15.TTF"})
      QFile::remove(Fontes + Fonte);

    Fixtures::BancoLoja Loja;
    Loja.Usuarios = {{7, "MARIA", "segredo"}};
    Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Loja);
    const QByteArray Zip = ZipFixture::Criar({{.Nome = "a.exe", .Conteudo = "programa a"}});
    Fixtures::CriarAtualizador(
        TestServers::Geral,
        {Fixtures::PacoteArmazenado(
            3, 2024060101,
            {ArquivoArmazenado("Programas.zip", Zip, 100),
             ArquivoArmazenado("grFingerX.dll", BibliotecasPE::Registravel64()),
             ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel64()),
             ArquivoArmazenado("ORATOR10.TTF", FonteDoSistema("LiberationMono-Regular.ttf")),
             ArquivoArmazenado("ORATOR15.TTF", FonteDoSistema("LiberationMono-Bold.ttf"))})});
  }

  void TearDown() override {
    if (U)
      U->Executar("wineserver", {"-w"}, AmbienteWine(), 120000);
  }

  // What sudo leaves: root's HOME (a folder of the test), the user in SUDO_UID.
  QProcessEnvironment Ambiente() const {
    QProcessEnvironment A = QProcessEnvironment::systemEnvironment();
    A.insert("HOME", RaizHome);
    A.insert("SUDO_UID", QString::number(U->Uid()));
    A.insert("SUDO_GID", QString::number(U->Gid()));
    A.insert("SUDO_USER", U->Nome());
    for (const char *Variavel : {"WINEPREFIX", "PKEXEC_UID", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME",
                                 "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
      A.remove(Variavel);
    A.insert("KAP_SENHA", "segredo");
    return A;
  }

  QStringList Argumentos() const {
    return {"instalar", "--servidor", TestServers::Address(TestServers::Geral),
            "--banco",  Banco,        "--local",
            Raiz,       "--usuario",  "7"};
  }

  Programas::TSaida Instalar() const {
    Programas::TOpcoes Opcoes;
    Opcoes.Ambiente = Ambiente();
    Opcoes.LimiteMs = 600000;
    return Programas::Executar(Programas::Caminho("kapinst"), Argumentos(), Opcoes);
  }

  // A terminal folder of an earlier installation: the user's, with their password files.
  void InstalacaoAnterior() {
    ASSERT_TRUE(QDir().mkpath(Dir));
    ASSERT_TRUE(U->DarPasta(Dir));
    for (const QString &Nome : Secretos) {
      Gravar(Dir + Nome, "[connection]\r\nSenha=ANTIGA\r\n");
      ASSERT_EQ(chmod(QFile::encodeName(Dir + Nome).constData(), 0600), 0);
      ASSERT_TRUE(U->DarPasta(Dir + Nome));
    }
  }

  void EsperarSecretosDoUsuario() {
    for (const QString &Nome : Secretos) {
      const TEstadoArquivo E = EstadoDe(Dir + Nome);
      EXPECT_EQ(E.Uid, U->Uid()) << Std(Nome);
      EXPECT_EQ(E.Modo, 0600u) << Std(Nome);
    }
  }

  struct TSuite {
    QTemporaryDir Pasta;
    std::unique_ptr<UsuarioDeTeste> Usuario;
    bool Pronto = false;
  };
  static std::unique_ptr<TSuite> Suite;

  UsuarioDeTeste *U = nullptr;
  QTemporaryDir Pasta;
  QString Raiz, Dir, RaizHome, Desktop, Fontes;
};

std::unique_ptr<KapinstNaAreaDoUsuario::TSuite> KapinstNaAreaDoUsuario::Suite;

// The user names a folder of the system as their desktop (a stand-in for
// /etc/xdg/autostart, root's 0755): it receives nothing, the failure names it, and the
// terminal is installed all the same.
TEST_F(KapinstNaAreaDoUsuario, ADesktopFolderOfTheSystemReceivesNoShortcut) {
  const QString Autostart = Pasta.path() + "/autostart/";
  ASSERT_TRUE(QDir().mkpath(Autostart));
  const QString Config = U->CriarPasta(".config");
  Gravar(Config + "user-dirs.dirs", ("XDG_DESKTOP_DIR=\"" + Autostart.chopped(1) + "\"\n").toUtf8());
  ASSERT_TRUE(U->DarPasta(Config + "user-dirs.dirs"));

  const Programas::TSaida S = Instalar();

  EXPECT_EQ(S.Status, 1) << Std(S.Erro);
  EXPECT_EQ(Entradas(Autostart), QStringList());
  EXPECT_EQ(S.Erro,
            Linha(TFalhasInstalacao::DicaTolv()) + Linha(TFalhasInstalacao::AreaDeTrabalho(Autostart)));
  // The rest of the installation happened.
  EsperarSecretosDoUsuario();
  EXPECT_EQ(Ler(Fontes + "ORATOR10.TTF"), FonteDoSistema("LiberationMono-Regular.ttf"));
  EXPECT_EQ(Entradas(Desktop), QStringList());
}

// On the user's own desktop the entries are theirs, and no temporary file stays.
TEST_F(KapinstNaAreaDoUsuario, TheShortcutsOnTheUsersDesktopAreTheirs) {
  const Programas::TSaida S = Instalar();
  EXPECT_EQ(S.Status, 0) << Std(S.Erro);
  const QStringList Arquivos = Entradas(Desktop);
  EXPECT_EQ(Arquivos, QStringList({"Balcão.desktop", "Caixa.desktop", "SistemaKAP.desktop",
                                   "Tolv Prela Kap - YouTube.desktop", "VemarNFe.desktop"}));
  for (const QString &Nome : Arquivos)
    EXPECT_EQ(EstadoDe(Desktop + Nome).Uid, U->Uid()) << Std(Nome);
}

// Anyone on the computer polls the password files during a whole installation over an
// earlier one: the old files are the user's alone, the new ones are created so.
TEST_F(KapinstNaAreaDoUsuario, NoOtherAccountReadsThePasswordFilesDuringTheRun) {
  InstalacaoAnterior();
  TLeitorAlheio Leitor(Dir, Pasta.path() + "/parar");
  const Programas::TSaida S = Instalar();
  EXPECT_EQ(S.Status, 0) << Std(S.Erro);
  EXPECT_EQ(Leitor.Parar(Pasta.path() + "/parar"), QByteArray());
  EsperarSecretosDoUsuario();
  EXPECT_FALSE(Ler(Dir + "connection.conf").contains("ANTIGA"));
}

// The run is killed (-9) right when the password file is created, and right when it
// takes its name: what stays is readable by the user alone.
TEST_F(KapinstNaAreaDoUsuario, AKillWhileThePasswordIsWrittenLeavesNothingReadable) {
  InstalacaoAnterior();
  for (const uint32_t Momento : {uint32_t(IN_CREATE), uint32_t(IN_MOVED_TO)}) {
    SCOPED_TRACE(Momento == IN_CREATE ? "created" : "renamed");
    const int Vigia = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(Vigia, 0);
    ASSERT_GE(inotify_add_watch(Vigia, QFile::encodeName(Dir).constData(), Momento), 0);
    QProcess Kapinst;
    Kapinst.setProcessEnvironment(Ambiente());
    Kapinst.start(Programas::Caminho("kapinst"), Argumentos());
    ASSERT_TRUE(Kapinst.waitForStarted());
    bool Morto = false;
    alignas(inotify_event) char Eventos[8192];
    for (int I = 0; I < 6000 && !Morto && Kapinst.state() == QProcess::Running; ++I) {
      pollfd P{Vigia, POLLIN, 0};
      if (poll(&P, 1, 20) != 1)
        continue;
      const ssize_t N = read(Vigia, Eventos, sizeof(Eventos));
      for (ssize_t Pos = 0; Pos < N && !Morto;) {
        const auto *E = reinterpret_cast<const inotify_event *>(Eventos + Pos);
        const QString Nome = E->len ? QFile::decodeName(E->name) : QString();
        const bool DoSegredo = Momento == IN_CREATE ? Nome.startsWith(".connection.conf.")
                                                    : Nome == QStringLiteral("connection.conf");
        if (DoSegredo) {
          ::kill(pid_t(Kapinst.processId()), SIGKILL);
          Morto = true;
        }
        Pos += ssize_t(sizeof(inotify_event) + E->len);
      }
    }
    close(Vigia);
    EXPECT_TRUE(Morto) << "the run ended before writing the password file";
    ASSERT_TRUE(Kapinst.waitForFinished(60000));

    TLeitorAlheio Leitor(Dir, Pasta.path() + "/parar");
    EXPECT_EQ(Leitor.Parar(Pasta.path() + "/parar"), QByteArray());
    QFile::remove(Pasta.path() + "/parar");
    for (const QString &Nome : Entradas(Dir)) {
      if (!Nome.startsWith('.') && !Secretos.contains(Nome))
        continue;
      const TEstadoArquivo E = EstadoDe(Dir + Nome);
      EXPECT_EQ(E.Modo & 0077, 0u) << Std(Nome);
      EXPECT_TRUE(E.Uid == U->Uid() || E.Uid == 0) << Std(Nome);
    }
  }
}

} // namespace
