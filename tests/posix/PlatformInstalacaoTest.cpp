// The installation facilities of the POSIX platform: desktop entries, fonts and
// library registration through Wine, in folders of the test.
#include "posix/PosixPlatform.h"
#include "support/Programas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unreadable or missing file gives an empty string, so the checks below see "nothing written"
// and "empty" alike.
QString Ler(const QString &Caminho) {
  QFile F(Caminho);
  return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

// ASSERT_TRUE in a void helper returns from the helper only: the calling test records the failure
// and goes on.
void Gravar(const QString &Caminho, const QByteArray &Conteudo) {
  QFile F(Caminho);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(Conteudo);
}

// PATH for the duration of a test.
class Path {
public:
  // PATH is read before it is replaced and is put back when the object leaves scope, also when an
  // assertion ends the test.
  explicit Path(const QString &Valor) : FAntigo(qgetenv("PATH")) { qputenv("PATH", Valor.toUtf8()); }
  ~Path() { qputenv("PATH", FAntigo); }

private:
  QByteArray FAntigo;
};

// Each case holds the .lnk name placed in the test's desktop, the .exe target, the description and
// admin flag, the file name expected (the .lnk name without its extension) and the Exec value
// expected.
struct CasoAtalho {
  const char *Destino;
  const char *Alvo;
  const char *Descricao;
  bool Admin;
  const char *NomeEsperado;
  const char *ExecEsperado;
};

class PlatformAtalho : public ::testing::TestWithParam<CasoAtalho> {};

TEST_P(PlatformAtalho, WritesAValidDesktopEntryNamedLikeTheShortcut) {
  const CasoAtalho Caso = GetParam();
  QTemporaryDir Desktop;
  Platform::TPosixPlatform Plataforma;
  Platform::TDefinicaoAtalho Definicao;
  Definicao.Destination = (Desktop.path() + "/" + QString::fromUtf8(Caso.Destino)).toStdString();
  Definicao.Target = QString::fromUtf8(Caso.Alvo).toStdString();
  // The working folder is the target's folder plus a slash, for example
  // "/opt/SistemaKAP/SistemaKAP_ret/".
  Definicao.WorkingDir = QFileInfo(QString::fromUtf8(Caso.Alvo)).path().toStdString() + "/";
  Definicao.Description = Caso.Descricao;
  Definicao.RunAsAdmin = Caso.Admin;

  ASSERT_TRUE(Plataforma.CreateShortcut(Definicao).Criado);
  // The second call must succeed as well and still leave a single file, which the entry list below
  // checks.
  ASSERT_TRUE(Plataforma.CreateShortcut(Definicao).Criado); // an earlier entry is replaced

  const QStringList Arquivos = QDir(Desktop.path()).entryList(QDir::Files);
  const QString Nome = QString::fromUtf8(Caso.NomeEsperado) + ".desktop";
  // Exactly one file may remain, so no temporary or second entry is left behind.
  ASSERT_EQ(Arquivos, QStringList{Nome});
  const QString Caminho = Desktop.path() + "/" + Nome;
  // ValidarEntradaDesktop returns an empty string when it finds no error in the entry.
  EXPECT_EQ(Programas::ValidarEntradaDesktop(Caminho), QString());
  EXPECT_TRUE(QFileInfo(Caminho).isExecutable());
  const QString Texto = Ler(Caminho);
  EXPECT_TRUE(Texto.startsWith("[Desktop Entry]\n"));
  EXPECT_TRUE(Texto.contains("\nName=" + QString::fromUtf8(Caso.NomeEsperado) + "\n")) << Texto.toStdString();
  EXPECT_TRUE(Texto.contains("\nComment=" + QString::fromUtf8(Caso.Descricao) + "\n")) << Texto.toStdString();
  EXPECT_TRUE(Texto.contains("\nExec=" + QString::fromUtf8(Caso.ExecEsperado) + "\n")) << Texto.toStdString();
  EXPECT_TRUE(Texto.contains("\nPath=" + QString::fromStdString(Definicao.WorkingDir) + "\n"))
      << Texto.toStdString();
}

// RunAsAdmin does not change Exec (second case). In the third case, % is doubled to %%, and " and
// $ take a backslash that is itself doubled, so the file holds wine "/opt/Loja 100%%
// \\"\\$boa\\"/Vemar.exe".
INSTANTIATE_TEST_SUITE_P(
    Casos, PlatformAtalho,
    ::testing::Values(CasoAtalho{"Balcão.lnk", "/opt/SistemaKAP/SistemaKAP_ret/VemarBalcao.exe", "Vemar",
                                 false, "Balcão", "wine \"/opt/SistemaKAP/SistemaKAP_ret/VemarBalcao.exe\""},
                      CasoAtalho{"SistemaKAP Escritório.lnk", "/opt/SistemaKAP/SistemaKAP_esc/SistemaKap.exe",
                                 "SistemaKAP Escritorio", true, "SistemaKAP Escritório",
                                 "wine \"/opt/SistemaKAP/SistemaKAP_esc/SistemaKap.exe\""},
                      CasoAtalho{"Caixa.lnk", "/opt/Loja 100% \"$boa\"/Vemar.exe", "Vemar", false, "Caixa",
                                 "wine \"/opt/Loja 100%% \\\\\"\\\\$boa\\\\\"/Vemar.exe\""}));

// A real TrueType face copied under a Windows-style name must be accepted. A text file with the
// same extension and a missing path are both refused, so the extension alone does not decide.
TEST(PlatformFonte, AcceptsAFontFaceAndRefusesOtherFiles) {
  const QString Sistema = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                 "fonts/truetype/liberation/LiberationMono-Regular.ttf");
  ASSERT_FALSE(Sistema.isEmpty()) << "fonts-liberation is not installed";
  QTemporaryDir Pasta;
  const QString Fonte = Pasta.path() + "/ORATOR10.TTF";
  ASSERT_TRUE(QFile::copy(Sistema, Fonte));
  const QString Falsa = Pasta.path() + "/ORATOR15.TTF";
  Gravar(Falsa, "isto nao e uma fonte");

  Platform::TPosixPlatform Plataforma;
  EXPECT_TRUE(Plataforma.AddFont(Fonte.toStdString()));
  EXPECT_FALSE(Plataforma.AddFont(Falsa.toStdString()));
  EXPECT_FALSE(Plataforma.AddFont((Pasta.path() + "/nao-existe.ttf").toStdString()));
}

// PATH points only at an empty folder, so no wine is found: registration reports NaoIniciado and
// the 32-bit check reports SemWine.
TEST(PlatformRegistro, WithoutWineTheRegistrationIsNotStarted) {
  QTemporaryDir Vazia;
  Path Caminho(Vazia.path());
  Platform::TPosixPlatform Plataforma;
  EXPECT_EQ(
      Platform::ResultadoDoRegistro(Plataforma.RegisterLibrary(
          Plataforma.SystemDirectory() + "regsvr32.exe", "/opt/SistemaKAP/SistemaKAP_ret/grFingerX.dll")),
      Platform::TResultadoRegistro::NaoIniciado);
  EXPECT_EQ(Plataforma.Runs32BitPrograms().Execucao, Platform::TExecucao32Bits::SemWine);
}

// The registration is awaited and regsvr32's exit status decides; Wine runs the
// regsvr32 it is given (by its place in the prefix) with the desktop user's prefix, no
// display, and no Mono/Gecko prompts. A regsvr32 that the prefix lacks is not started.
TEST(PlatformRegistro, RunsWineRegsvr32SilentlyAndTakesItsExitStatus) {
  // Exit statuses are mapped as 0 to Registrada, 3 to NaoCarregou and 5 to RegistroFalhou.
  for (const auto &[Saida, Resultado] : {std::pair{0, Platform::TResultadoRegistro::Registrada},
                                         std::pair{3, Platform::TResultadoRegistro::NaoCarregou},
                                         std::pair{5, Platform::TResultadoRegistro::RegistroFalhou}}) {
    SCOPED_TRACE(Saida);
    QTemporaryDir Pasta;
    const QString Registro = Pasta.path() + "/argumentos";
    const QString Wine = Pasta.path() + "/wine";
    Gravar(Wine, ("#!/bin/sh\n{ printf '%s|' \"$@\"; echo; env; } > '" + Registro + "'\nexit " +
                  QString::number(Saida) + "\n")
                     .toUtf8());
    QFile::setPermissions(Wine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Path Caminho(Pasta.path() + ":/usr/bin:/bin");
    qputenv("DISPLAY", ":99");

    Platform::TPosixPlatform Plataforma;
    // This regsvr32.exe does not exist, so wine must not run at all, which the absence of Registro
    // confirms.
    const std::string Ausente = (Pasta.path() + "/syswow64/regsvr32.exe").toStdString();
    EXPECT_EQ(Platform::ResultadoDoRegistro(
                  Plataforma.RegisterLibrary(Ausente, "/opt/Sistema KAP/SistemaKAP_ret/grFingerX.dll")),
              Platform::TResultadoRegistro::NaoIniciado);
    EXPECT_FALSE(QFileInfo::exists(Registro));
    // The test's folder stands for the system folder, with a regsvr32.exe in it.
    const std::string Sistema = (Pasta.path() + "/regsvr32.exe").toStdString();
    Gravar(QString::fromStdString(Sistema), "regsvr32");
    const Platform::TFimDoPrograma Fim =
        Plataforma.RegisterLibrary(Sistema, "/opt/Sistema KAP/SistemaKAP_ret/grFingerX.dll");
    EXPECT_EQ(Platform::ResultadoDoRegistro(Fim), Resultado);
    EXPECT_EQ(Fim.Programa, "regsvr32.exe");
    qunsetenv("DISPLAY");
    const QStringList Linhas = Ler(Registro).split('\n');
    // Unix paths become Z: with backslashes: /tmp/x/regsvr32.exe becomes Z:\tmp\x\regsvr32.exe,
    // followed by /s and the DLL, each ending in "|".
    EXPECT_EQ(Linhas.value(0),
              "Z:" + QString::fromStdString(Sistema).replace('/', '\\') +
                  QStringLiteral("|/s|Z:\\opt\\Sistema KAP\\SistemaKAP_ret\\grFingerX.dll|"));
    // The prefix is WindowsDirectory without "drive_c/windows/" (16 characters) and the slash
    // before it: "/home/u/.wine/drive_c/windows/" gives "/home/u/.wine".
    EXPECT_TRUE(Linhas.contains("WINEPREFIX=" + QString::fromStdString(Plataforma.WindowsDirectory())
                                                    .chopped(QStringLiteral("drive_c/windows/").size() + 1)));
    // The whole variable must appear exactly as written, as one line of env output.
    EXPECT_TRUE(Linhas.contains("WINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d"));
    EXPECT_FALSE(Linhas.contains("DISPLAY=:99"));
  }
}

// Wine starts every Windows program in a session of its own: one blocked in the open of
// a FIFO (planted in the user's prefix) outlives the "wine" that started it. A wait on
// Wine that runs out stops the user's whole Wine (wineserver -k in their prefix), says
// which program and for how long, and leaves nothing running.
TEST(PlatformRegistro, AWineThatDoesNotAnswerIsStoppedWholeAtTheLimit) {
  QTemporaryDir Pasta;
  const QString Fila = Pasta.path() + "/ORATOR10.TTF";
  // The FIFO has no writer, so any open of it for reading blocks until it is killed.
  ASSERT_EQ(mkfifo(QFile::encodeName(Fila).constData(), 0600), 0);
  const QString Bloqueado = Pasta.path() + "/bloqueado", Parada = Pasta.path() + "/parada";
  Gravar(Pasta.path() + "/wine",
         ("#!/bin/sh\nsetsid sh -c 'echo $$ > \"" + Bloqueado + ".t\"; mv \"" + Bloqueado + ".t\" \"" +
          Bloqueado + "\"; exec cat < \"" + Fila + "\"' &\nwait\n")
             .toUtf8());
  Gravar(Pasta.path() + "/wineserver",
         ("#!/bin/sh\n{ printf '%s|' \"$@\"; echo; env; } > '" + Parada + "'\n[ -f '" + Bloqueado +
          "' ] && kill -KILL $(cat '" + Bloqueado + "')\n")
             .toUtf8());
  for (const char *Programa : {"/wine", "/wineserver"})
    QFile::setPermissions(Pasta.path() + Programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Path Caminho(Pasta.path() + ":/usr/bin:/bin");
  // A limit of 1 becomes 1000 ms in Fim.LimiteMs, so the wait runs out after about a second.
  qputenv("KAP_LIMITE_PROGRAMAS", "1");
  const std::string Regsvr32 = (Pasta.path() + "/regsvr32.exe").toStdString();
  Gravar(QString::fromStdString(Regsvr32), "regsvr32");

  Platform::TPosixPlatform Plataforma;
  const Platform::TFimDoPrograma Fim = Plataforma.RegisterLibrary(Regsvr32, "/opt/SistemaKAP_ret/midas.dll");
  qunsetenv("KAP_LIMITE_PROGRAMAS");

  EXPECT_EQ(Fim.Como, Platform::TFimDoPrograma::TComo::SemResposta);
  EXPECT_EQ(Fim.Programa, "regsvr32.exe");
  EXPECT_EQ(Fim.LimiteMs, 1000);
  const QStringList Linhas = Ler(Parada).split('\n');
  // -k must be the only argument given to wineserver.
  EXPECT_EQ(Linhas.value(0), QStringLiteral("-k|"));
  EXPECT_TRUE(Linhas.contains("WINEPREFIX=" + QString::fromStdString(Plataforma.WindowsDirectory())
                                                  .chopped(QStringLiteral("drive_c/windows/").size() + 1)))
      << Ler(Parada).toStdString();
  // The pid written by the blocked shell shows whether that process ended; if it did not, it is
  // killed here so nothing is left running.
  const pid_t Pid = pid_t(Ler(Bloqueado).trimmed().toInt());
  ASSERT_GT(Pid, 0);
  const bool Parado = Programas::Terminou(Pid);
  EXPECT_TRUE(Parado);
  if (!Parado)
    kill(Pid, SIGKILL);
}

// A prefix with its registry is ready; one without is made by wineboot.
TEST(PlatformRegistro, APrefixWithoutItsRegistryIsMadeByWineboot) {
  QTemporaryDir Pasta;
  const QString Registro = Pasta.path() + "/chamadas";
  const QString Wine = Pasta.path() + "/wine";
  Gravar(Wine, ("#!/bin/sh\nprintf '%s|' \"$@\" >> '" + Registro + "'\nexit 0\n").toUtf8());
  QFile::setPermissions(Wine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Path Caminho(Pasta.path() + ":/usr/bin:/bin");
  Platform::TPosixPlatform Plataforma;
  // chopped(16) removes "drive_c/windows/" and keeps the prefix with its trailing slash, so
  // system.reg is looked for at the prefix root.
  const QString Prefixo = QString::fromStdString(Plataforma.WindowsDirectory()).chopped(16);
  if (QFileInfo::exists(Prefixo + "system.reg")) {
    EXPECT_TRUE(Plataforma.PrepareSystemFolders().Prontas);
    EXPECT_FALSE(QFileInfo::exists(Registro));
  } else {
    // This computer's user has no prefix: wineboot is asked for one (the stand-in
    // makes nothing, so the folders are still missing afterwards).
    EXPECT_FALSE(Plataforma.PrepareSystemFolders().Prontas);
    EXPECT_EQ(Ler(Registro), QStringLiteral("wineboot|--init|"));
  }
}

// The Internet shortcut is a desktop entry of the link kind, named like the .URL file.
TEST(PlatformLink, TheInternetShortcutIsAValidLinkEntry) {
  QTemporaryDir Desktop;
  Platform::TPosixPlatform Plataforma;
  Platform::TDefinicaoAtalhoInternet Definicao;
  // The .URL name becomes a .desktop name with the same base.
  Definicao.Destination = (Desktop.path() + "/Tolv Prela Kap - YouTube.URL").toStdString();
  Definicao.Url = "https://www.youtube.com/playlist?list=PL123&x=1";
  Definicao.IconUrl = "http://www.youtube.com/favicon.ico";
  ASSERT_TRUE(Plataforma.CreateInternetShortcut(Definicao));
  ASSERT_TRUE(Plataforma.CreateInternetShortcut(Definicao));
  // Hidden files are listed too, so a temporary dot file left behind would show here.
  EXPECT_EQ(QDir(Desktop.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"Tolv Prela Kap - YouTube.desktop"});
  const QString Caminho = Desktop.path() + "/Tolv Prela Kap - YouTube.desktop";
  EXPECT_EQ(Programas::ValidarEntradaDesktop(Caminho), QString());
  const QString Texto = Ler(Caminho);
  EXPECT_TRUE(Texto.startsWith("[Desktop Entry]\nType=Link\n")) << Texto.toStdString();
  EXPECT_TRUE(Texto.contains("\nName=Tolv Prela Kap - YouTube\n")) << Texto.toStdString();
  EXPECT_TRUE(Texto.contains("\nURL=https://www.youtube.com/playlist?list=PL123&x=1\n"))
      << Texto.toStdString();
  // Only the presence of an Icon key is checked, not its value.
  EXPECT_TRUE(Texto.contains("\nIcon=")) << Texto.toStdString();
}

// An entry is written under a new name and renamed into place: a link left where the
// entry goes is replaced, and what it pointed at is untouched.
TEST(PlatformAtalhoSeguro, ALinkWhereTheEntryGoesIsReplacedNotFollowed) {
  QTemporaryDir Pasta;
  const QString Desktop = Pasta.path() + "/Desktop";
  ASSERT_TRUE(QDir().mkpath(Desktop));
  const QString Alheio = Pasta.path() + "/alheio";
  Gravar(Alheio, "de outro");
  // The link sits at the very name the entry will take, pointing at Alheio.
  ASSERT_TRUE(QFile::link(Alheio, Desktop + "/Caixa.desktop"));
  Platform::TPosixPlatform Plataforma;
  Platform::TDefinicaoAtalho Definicao;
  Definicao.Destination = (Desktop + "/Caixa.lnk").toStdString();
  Definicao.Target = "/opt/SistemaKAP/SistemaKAP_ret/Vemar.exe";
  Definicao.WorkingDir = "/opt/SistemaKAP/SistemaKAP_ret/";
  Definicao.Description = "Vemar";
  ASSERT_TRUE(Plataforma.CreateShortcut(Definicao).Criado);
  EXPECT_EQ(Ler(Alheio), QStringLiteral("de outro"));
  EXPECT_FALSE(QFileInfo(Desktop + "/Caixa.desktop").isSymLink());
  EXPECT_TRUE(Ler(Desktop + "/Caixa.desktop").startsWith("[Desktop Entry]\n"));

  // A desktop folder reached through another user's link is refused (only root's or
  // the running user's own links are followed).
  if (geteuid() != 0)
    GTEST_SKIP() << "a link of another user needs root";
  // lchown gives the link itself, not the desktop folder, to uid 65534, so only the link belongs
  // to another user.
  const QString Ligado = Pasta.path() + "/Ligado";
  ASSERT_TRUE(QFile::link(Desktop, Ligado));
  ASSERT_EQ(lchown(Ligado.toUtf8().constData(), 65534, 65534), 0);
  Definicao.Destination = (Ligado + "/Outro.lnk").toStdString();
  // The refusal must also leave nothing inside the real desktop folder.
  EXPECT_FALSE(Plataforma.CreateShortcut(Definicao).Criado);
  EXPECT_FALSE(QFileInfo::exists(Desktop + "/Outro.desktop"));
}

// Launchers carry the program's own icon, taken from the .exe; a program without one
// gets a generic icon name.
TEST(PlatformAtalhoIcone, TheProgramsIconOrAGenericOne) {
  // wrestool (icoutils) extracts the icon, and Wine's notepad.exe serves as a program that has
  // one.
  const QString Wrestool = QStandardPaths::findExecutable("wrestool");
  const QString Notepad = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/notepad.exe";
  if (Wrestool.isEmpty() || !QFileInfo::exists(Notepad))
    GTEST_SKIP() << "needs icoutils and Wine's notepad.exe (a program with an icon)";
  QTemporaryDir Pasta;
  const QString Terminal = Pasta.path() + "/SistemaKAP_ret/";
  ASSERT_TRUE(QDir().mkpath(Terminal));
  ASSERT_TRUE(QFile::copy(Notepad, Terminal + "Vemar.exe"));
  Gravar(Terminal + "VemarNFe.exe", "sem icone");
  Platform::TPosixPlatform Plataforma;
  for (const char *Programa : {"Vemar", "VemarNFe"}) {
    Platform::TDefinicaoAtalho Definicao;
    Definicao.Destination = (Pasta.path() + "/" + Programa + ".lnk").toStdString();
    Definicao.Target = (Terminal + Programa + ".exe").toStdString();
    Definicao.WorkingDir = Terminal.toStdString();
    Definicao.Description = "Vemar";
    ASSERT_TRUE(Plataforma.CreateShortcut(Definicao).Criado);
  }
  // The icon is written as .icones/<program>.png inside the program's own folder.
  const QString Icone = Terminal + ".icones/Vemar.png";
  EXPECT_TRUE(Ler(Pasta.path() + "/Vemar.desktop").contains("\nIcon=" + Icone + "\n"));
  QFile Png(Icone);
  ASSERT_TRUE(Png.open(QIODevice::ReadOnly));
  // The first bytes must be the PNG signature.
  EXPECT_TRUE(Png.read(8).startsWith("\x89PNG"));
  // VemarNFe.exe is only text, so no icon can be taken from it and the generic name is used.
  EXPECT_TRUE(Ler(Pasta.path() + "/VemarNFe.desktop").contains("\nIcon=application-x-executable\n"));
  EXPECT_EQ(Programas::ValidarEntradaDesktop(Pasta.path() + "/Vemar.desktop"), QString());
}

// The files with the password become readable by their owner alone; the others keep
// their modes.
TEST(PlatformEntrega, PrivateFilesAreForTheirOwnerAlone) {
  QTemporaryDir Pasta;
  const QString Dir = Pasta.path() + "/SistemaKAP_ret";
  ASSERT_TRUE(QDir().mkpath(Dir + "/sub"));
  Gravar(Dir + "/connection.conf", "senha");
  Gravar(Dir + "/sub/b.dll", "b");
  // The file starts readable by group and others; HandOver with true must take that away.
  QFile::setPermissions(Dir + "/connection.conf",
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  Platform::TPosixPlatform Plataforma;
  EXPECT_TRUE(Plataforma.HandOver((Dir + "/connection.conf").toStdString(), true));
  // HandOver with false on the folder must leave sub/b.dll readable by others.
  EXPECT_TRUE(Plataforma.HandOver((Dir + "/").toStdString(), false));
  EXPECT_EQ(QFile::permissions(Dir + "/connection.conf") &
                (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
            QFileDevice::Permissions());
  EXPECT_TRUE(QFile::permissions(Dir + "/sub/b.dll") & QFile::ReadOther);
  // A path that does not exist makes HandOver fail.
  EXPECT_FALSE(Plataforma.HandOver((Pasta.path() + "/nada").toStdString(), true));
}

} // namespace

namespace {
// The description "SistemaKAP" equals the name taken from SistemaKAP.lnk, so no Comment key is
// written.
TEST(PlatformAtalhoComentario, ADescriptionEqualToTheNameIsNotRepeated) {
  QTemporaryDir Desktop;
  Platform::TPosixPlatform Plataforma;
  Platform::TDefinicaoAtalho Definicao;
  Definicao.Destination = (Desktop.path() + "/SistemaKAP.lnk").toStdString();
  Definicao.Target = "/opt/SistemaKAP/SistemaKAP_ret/SistemaKap.exe";
  Definicao.WorkingDir = "/opt/SistemaKAP/SistemaKAP_ret/";
  Definicao.Description = "SistemaKAP";
  Definicao.RunAsAdmin = true;
  ASSERT_TRUE(Plataforma.CreateShortcut(Definicao).Criado);
  const QString Caminho = Desktop.path() + "/SistemaKAP.desktop";
  EXPECT_EQ(Programas::ValidarEntradaDesktop(Caminho), QString());
  EXPECT_FALSE(Ler(Caminho).contains("Comment="));
}
} // namespace

namespace {
// The desktop belongs to its user, who may plant links there before root installs:
// at the entry's name and at the temporary names earlier versions used. The file the
// links point to (another user's) keeps its bytes and owner; the entry is a new file.
TEST(PlatformAtalhoSeguro, APlantedLinkIsNeverWrittenThroughNorGivenAway) {
  if (geteuid() != 0)
    GTEST_SKIP() << "links of another user and changes of owner need root";
  // 65534 stands for another user, who owns the desktop and both links.
  constexpr uid_t Ninguem = 65534;
  QTemporaryDir Raiz;
  const QString Desktop = Raiz.path() + "/desktop/";
  const QString Alheio = Raiz.path() + "/shadow";
  ASSERT_TRUE(QDir().mkpath(Desktop));
  ASSERT_EQ(chown(Desktop.toUtf8().constData(), Ninguem, Ninguem), 0);
  Gravar(Alheio, "root:x:0:0");
  ASSERT_EQ(chmod(Alheio.toUtf8().constData(), 0600), 0);
  // One link takes the entry's name and one takes Caixa.desktop.tmp<pid>. The pid is the test's
  // own, since the platform runs in the same process.
  for (const QString &Nome :
       {QStringLiteral("Caixa.desktop"), QStringLiteral("Caixa.desktop.tmp%1").arg(getpid())}) {
    const QByteArray Link = (Desktop + Nome).toUtf8();
    ASSERT_EQ(symlink(Alheio.toUtf8().constData(), Link.constData()), 0);
    ASSERT_EQ(lchown(Link.constData(), Ninguem, Ninguem), 0);
  }

  Platform::TPosixPlatform Plataforma;
  Platform::TDefinicaoAtalho Definicao;
  Definicao.Destination = (Desktop + "Caixa.lnk").toStdString();
  Definicao.Target = "/opt/SistemaKAP/SistemaKAP_ret/Vemar.exe";
  Definicao.WorkingDir = "/opt/SistemaKAP/SistemaKAP_ret/";
  Definicao.Description = "Vemar";
  ASSERT_TRUE(Plataforma.CreateShortcut(Definicao).Criado);

  struct stat Estado {};
  ASSERT_EQ(stat(Alheio.toUtf8().constData(), &Estado), 0);
  // Alheio must keep root as owner, mode 0600 and its bytes, so nothing was written through the
  // links or handed over.
  EXPECT_EQ(Estado.st_uid, 0u);
  EXPECT_EQ(Estado.st_mode & 07777, 0600u);
  EXPECT_EQ(Ler(Alheio), QStringLiteral("root:x:0:0"));
  // lstat looks at the entry itself, which must be a regular file, not one of the links.
  ASSERT_EQ(lstat((Desktop + "Caixa.desktop").toUtf8().constData(), &Estado), 0);
  EXPECT_TRUE(S_ISREG(Estado.st_mode));
  EXPECT_TRUE(Ler(Desktop + "Caixa.desktop").startsWith("[Desktop Entry]\n"));
}
} // namespace
