// What a root run does in the desktop user's folders, it does with that user's rights:
// the desktop entries land only where the user could write and are theirs, their
// settings and fonts are read by them (a FIFO planted there costs a time limit, a link
// leads nowhere root could reach), the browser starts as them in their session. Root
// only: the test makes a real ordinary user and plants what they could plant.
#include "posix/ComoUsuario.h"
#include "Platform.h"
#include "posix/Spawn.h"
#include "posix/UsuarioDesktop.h"
#include "support/ArquivosDeTeste.h"
#include "support/UsuarioDeTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using ArquivosDeTeste::FonteDoSistema;
using ArquivosDeTeste::Gravar;
using ArquivosDeTeste::Ler;

namespace {

std::string Std(const QString &Texto) { return Texto.toStdString(); }

class ComoUsuario : public TesteComUsuario {
protected:
  void SetUp() override {
    TesteComUsuario::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    U = &Usuario->Desktop();
    Desktop = Usuario->CriarPasta("Desktop");
    ASSERT_FALSE(Desktop.isEmpty());
    // A folder of the system the user cannot write, like /etc/xdg/autostart.
    DoSistema = Pasta.path() + "/autostart/";
    ASSERT_TRUE(QDir().mkpath(DoSistema));
  }

  // A stand-in for xdg-open that notes its arguments, its user and its environment in
  // the user's folder; answers the folder it is in.
  QString XdgOpenQueAnota() {
    const QString Programas = Pasta.path() + "/bin/";
    Notas = Usuario->CriarPasta("notas");
    EXPECT_TRUE(QDir().mkpath(Programas));
    Gravar(Programas + "xdg-open", ("#!/bin/sh\n{ echo \"$@\"; id -u; env; } > '" + Notas + "tmp'\nmv '" +
                                    Notas + "tmp' '" + Notas + "nota'\n")
                                       .toUtf8());
    EXPECT_EQ(chmod(QFile::encodeName(Programas + "xdg-open").constData(), 0755), 0);
    return Programas;
  }

  // What the stand-in noted, once it has (it runs detached).
  QStringList Nota() const {
    for (int I = 0; I < 200 && !QFileInfo::exists(Notas + "nota"); ++I)
      QThread::msleep(50);
    return QString::fromUtf8(Ler(Notas + "nota")).split('\n');
  }

  const Platform::TUsuarioDesktop *U = nullptr;
  QString Desktop, DoSistema, Notas;
};

TEST_F(ComoUsuario, AnEntryOnTheUsersDesktopIsTheirsWithItsMode) {
  EXPECT_EQ(Platform::GravarComo(U, Std(Desktop), "Caixa.desktop", "[Desktop Entry]\n", 0755), 0);
  EXPECT_EQ(Platform::GravarComo(U, Std(Desktop), "Caixa.desktop", "[Desktop Entry]\nName=x\n", 0755), 0);
  const TEstadoArquivo E = EstadoDe(Desktop + "Caixa.desktop");
  EXPECT_EQ(E.Uid, Usuario->Uid());
  EXPECT_EQ(E.Modo, 0755u);
  EXPECT_EQ(Ler(Desktop + "Caixa.desktop"), "[Desktop Entry]\nName=x\n");
  // Nothing else: the temporary file took its name.
  EXPECT_EQ(Entradas(Desktop), QStringList{"Caixa.desktop"});
}

// The desktop folder is the user's word: named directly, or reached through a link they
// planted in their home, a folder of the system receives nothing, though root could
// write there.
TEST_F(ComoUsuario, AFolderTheUserCannotWriteReceivesNothing) {
  const QString Link = Usuario->Home() + "/Area";
  ASSERT_TRUE(QFile::link(DoSistema, Link));
  ASSERT_EQ(lchown(QFile::encodeName(Link).constData(), Usuario->Uid(), Usuario->Gid()), 0);
  for (const QString &Alvo : {DoSistema, Link + "/"}) {
    SCOPED_TRACE(Std(Alvo));
    EXPECT_EQ(Platform::PastaGravavelPor(U, Std(Alvo)), EACCES);
    EXPECT_EQ(Platform::GravarComo(U, Std(Alvo), "Caixa.desktop", "[Desktop Entry]\n", 0755), EACCES);
  }
  EXPECT_EQ(Entradas(DoSistema), QStringList());
  EXPECT_EQ(Platform::PastaGravavelPor(nullptr, Std(DoSistema)), 0); // root itself could
  EXPECT_EQ(Platform::PastaGravavelPor(U, Std(Desktop)), 0);
  EXPECT_EQ(Platform::PastaGravavelPor(U, Std(Desktop + "nada/")), ENOENT);
}

// A link at the entry's name is replaced, never written through; a folder there stays,
// and the temporary file goes with the failure.
TEST_F(ComoUsuario, WhatSitsAtTheNameIsReplacedOrRefusedNeverWrittenThrough) {
  const QString Alheio = Pasta.path() + "/shadow";
  Gravar(Alheio, "root:x:0:0");
  ASSERT_EQ(chmod(QFile::encodeName(Alheio).constData(), 0644), 0);
  ASSERT_TRUE(QFile::link(Alheio, Desktop + "Caixa.desktop"));
  ASSERT_TRUE(QDir().mkpath(Desktop + "Balcão.desktop"));
  ASSERT_TRUE(Usuario->DarPasta(Desktop + "Balcão.desktop"));

  EXPECT_EQ(Platform::GravarComo(U, Std(Desktop), "Caixa.desktop", "novo", 0644), 0);
  EXPECT_EQ(Ler(Alheio), "root:x:0:0");
  EXPECT_FALSE(QFileInfo(Desktop + "Caixa.desktop").isSymLink());
  EXPECT_EQ(Ler(Desktop + "Caixa.desktop"), "novo");
  EXPECT_EQ(Platform::GravarComo(U, Std(Desktop), "Balcão.desktop", "novo", 0644), EISDIR);
  EXPECT_EQ(Platform::GravarComo(U, Std(Desktop), "../fora", "novo", 0644), EINVAL);
  EXPECT_EQ(Entradas(Desktop), QStringList({"Balcão.desktop", "Caixa.desktop"}));
}

// A full disk midway: the user's temporary file goes too.
TEST_F(ComoUsuario, AWriteThatFailsLeavesNoTemporaryFile) {
  const QString Cheia = Pasta.path() + "/cheia/";
  ASSERT_TRUE(QDir().mkpath(Cheia));
  ASSERT_TRUE(Usuario->DarPasta(Cheia));
  // A file larger than a tmpfs of 64 KiB.
  const std::string Grande(1 << 20, 'x');
  if (system(("mount -t tmpfs -o size=64k,mode=0755,uid=" + std::to_string(Usuario->Uid()) + " kap-cheia '" +
              Std(Cheia) + "'")
                 .c_str()) != 0)
    GTEST_SKIP() << "tmpfs could not be mounted";
  EXPECT_EQ(Platform::GravarComo(U, Std(Cheia), "Caixa.desktop", Grande, 0644), ENOSPC);
  EXPECT_EQ(Entradas(Cheia), QStringList());
  EXPECT_EQ(system(("umount '" + Std(Cheia) + "'").c_str()), 0);
}

// A write stopped at its time limit, wherever it was: no temporary file stays; the entry
// is there whole or not at all.
TEST_F(ComoUsuario, AWriteStoppedAtItsLimitLeavesNoTemporaryFile) {
  const std::string Grande(64 << 20, 'x');
  const int Erro = Platform::GravarComo(U, Std(Desktop), "Grande.desktop", Grande, 0644, 20);
  EXPECT_TRUE(Erro == ETIMEDOUT || Erro == 0) << Erro;
  EXPECT_EQ(Entradas(Desktop), Erro == 0 ? QStringList{"Grande.desktop"} : QStringList());
  if (Erro == 0) {
    EXPECT_EQ(QFileInfo(Desktop + "Grande.desktop").size(), qint64(Grande.size()));
  }
}

// The signals that ask a run to stop do not cut the user's work short: it ends what it
// began (and so removes or renames its temporary file) while the run stops around it.
TEST_F(ComoUsuario, ASignalToTheRunDoesNotCutTheWorkShort) {
  const std::string Pid = Std(Desktop + "pid"), Seguir = Std(Desktop + "seguir");
  std::thread Sinais([&] {
    for (int I = 0; I < 400 && !QFileInfo::exists(QString::fromStdString(Pid)); ++I)
      QThread::msleep(25);
    const pid_t Filho = pid_t(Ler(QString::fromStdString(Pid)).toInt());
    for (const int Sinal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      if (Filho > 0)
        ::kill(Filho, Sinal);
    Gravar(QString::fromStdString(Seguir), "");
  });
  const Platform::TResultadoFilho R = Platform::ExecutarNoFilho(U, 20000, 0, [&](int) {
    const int Fd = open(Pid.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    char Texto[16];
    int N = 0;
    for (pid_t P = getpid(); P > 0; P /= 10)
      Texto[15 - N++] = char('0' + P % 10);
    if (Fd < 0 || write(Fd, Texto + 16 - N, size_t(N)) != N || close(Fd) != 0)
      return EIO;
    const timespec Pausa{0, 20 * 1000 * 1000};
    while (access(Seguir.c_str(), F_OK) != 0)
      nanosleep(&Pausa, nullptr);
    return 0;
  });
  Sinais.join();
  EXPECT_EQ(R.Erro, 0);
}

// The settings of the user (their user-dirs.dirs) are read with their rights: a FIFO
// does not hang the reader, a link to a file only root may read gives nothing.
TEST_F(ComoUsuario, TheUsersFilesAreReadWithTheirRights) {
  const QString Config = Usuario->CriarPasta(".config");
  Gravar(Config + "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Mesa\"\n");
  ASSERT_TRUE(Usuario->DarPasta(Config + "user-dirs.dirs"));
  EXPECT_EQ(Platform::LerComo(U, Std(Config + "user-dirs.dirs"), 4096).value_or("<nada>"),
            "XDG_DESKTOP_DIR=\"$HOME/Mesa\"\n");
  EXPECT_FALSE(Platform::LerComo(U, Std(Config + "user-dirs.dirs"), 10).has_value()); // longer than asked

  const QString DoRoot = Pasta.path() + "/segredo";
  Gravar(DoRoot, "so do root");
  ASSERT_EQ(chmod(QFile::encodeName(DoRoot).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(DoRoot, Config + "ligado"));
  ASSERT_EQ(mkfifo(QFile::encodeName(Config + "fila").constData(), 0644), 0);
  ASSERT_TRUE(Usuario->DarPasta(Config + "fila"));
  for (const char *Nome : {"ligado", "fila", "nada"}) {
    SCOPED_TRACE(Nome);
    EXPECT_FALSE(Platform::LerComo(U, Std(Config + Nome), 4096).has_value());
  }
  EXPECT_EQ(Platform::LerComo(nullptr, Std(DoRoot), 4096).value_or("<nada>"), "so do root");
}

// The start of a file of the user's (their Wine registry) is read as they read it: the
// first bytes of a long file, all of a short one; a FIFO planted there does not hold the
// reader, a link to a file only root may read gives nothing.
TEST_F(ComoUsuario, TheStartOfAUsersFileIsReadWithoutWaiting) {
  const QString Prefixo = Usuario->CriarPasta(".wine");
  const QByteArray Registro = "WINE REGISTRY Version 2\n\n#arch=win64\n" + QByteArray(10000, 'x');
  Gravar(Prefixo + "system.reg", Registro);
  Gravar(Prefixo + "user.reg", "curto");
  ASSERT_TRUE(Usuario->DarPasta(Prefixo + "system.reg"));
  ASSERT_TRUE(Usuario->DarPasta(Prefixo + "user.reg"));
  EXPECT_EQ(Platform::LerInicioComo(U, Std(Prefixo + "system.reg"), 4096).value_or("<nada>"),
            Registro.left(4096).toStdString());
  EXPECT_EQ(Platform::LerInicioComo(U, Std(Prefixo + "user.reg"), 4096).value_or("<nada>"), "curto");

  const QString DoRoot = Pasta.path() + "/segredo";
  Gravar(DoRoot, "so do root");
  ASSERT_EQ(chmod(QFile::encodeName(DoRoot).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(DoRoot, Prefixo + "ligado.reg"));
  ASSERT_EQ(mkfifo(QFile::encodeName(Prefixo + "fila.reg").constData(), 0644), 0);
  ASSERT_TRUE(Usuario->DarPasta(Prefixo + "fila.reg"));
  for (const char *Nome : {"ligado.reg", "fila.reg", "nada.reg"}) {
    SCOPED_TRACE(Nome);
    EXPECT_FALSE(Platform::LerInicioComo(U, Std(Prefixo + Nome), 4096).has_value());
  }
}

// A program run as the user answers for itself, 126 included; one that cannot take the
// user's rights (a root without the capability to change its user, in a child of this
// test) is not started, and says so instead of passing for the program's own answer.
TEST_F(ComoUsuario, AProgramThatCannotBecomeTheUserIsToldFromItsOwnAnswer) {
  const QString DoUsuario = Usuario->CriarPasta("notas");
  const Platform::TFimDoPrograma Proprio =
      Platform::ExecutarEsperando({"/bin/sh", "-c", Std("id -u > '" + DoUsuario + "uid'; exit 126")},
                                  {"PATH=/usr/bin:/bin"}, U, "/", 30000);
  EXPECT_EQ(Proprio.Como, Platform::TFimDoPrograma::TComo::Terminou);
  EXPECT_EQ(Proprio.Valor, 126);
  EXPECT_EQ(Ler(DoUsuario + "uid").trimmed(), QByteArray::number(Usuario->Uid()));

  const QString Setpriv = QStandardPaths::findExecutable("setpriv");
  if (Setpriv.isEmpty())
    GTEST_SKIP() << "needs setpriv (util-linux)";
  QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
  Ambiente.insert("KAP_COMO_UID", QString::number(Usuario->Uid()));
  Ambiente.insert("KAP_COMO_GID", QString::number(Usuario->Gid()));
  QProcess Filho;
  Filho.setProcessEnvironment(Ambiente);
  Filho.setProcessChannelMode(QProcess::MergedChannels);
  Filho.start(Setpriv, {"--bounding-set", "-setuid,-setgid", QFileInfo("/proc/self/exe").symLinkTarget(),
                        "--gtest_filter=ComoUsuarioFilho.CannotBecomeTheUser"});
  ASSERT_TRUE(Filho.waitForFinished(60000));
  const QByteArray Saida = Filho.readAll();
  EXPECT_EQ(Filho.exitCode(), 0) << Saida.toStdString();
  EXPECT_TRUE(Saida.contains("[  PASSED  ] 1 test")) << Saida.toStdString();
}

// The child of AProgramThatCannotBecomeTheUserIsToldFromItsOwnAnswer: root without the
// capabilities to change its user.
TEST(ComoUsuarioFilho, CannotBecomeTheUser) {
  if (!qEnvironmentVariableIsSet("KAP_COMO_UID"))
    GTEST_SKIP() << "run by AProgramThatCannotBecomeTheUserIsToldFromItsOwnAnswer only";
  Platform::TUsuarioDesktop Outro;
  Outro.Uid = uid_t(qEnvironmentVariableIntValue("KAP_COMO_UID"));
  Outro.Gid = gid_t(qEnvironmentVariableIntValue("KAP_COMO_GID"));
  Outro.Grupos = {Outro.Gid};
  const Platform::TFimDoPrograma Fim =
      Platform::ExecutarEsperando({"/bin/sh", "-c", "exit 0"}, {"PATH=/usr/bin:/bin"}, &Outro, "/", 30000);
  EXPECT_EQ(Fim.Como, Platform::TFimDoPrograma::TComo::SemUsuario);
  EXPECT_EQ(Fim.Programa, "sh");
}

// A font of the prefix counts only as the user reads it: a regular file of theirs that
// is a font face. A FIFO neither hangs nor counts, a link is not followed, a font only
// root may read is not theirs.
TEST_F(ComoUsuario, AFontIsCheckedAsTheUserWithoutFollowingOrWaiting) {
  const QByteArray Fonte = FonteDoSistema("LiberationMono-Regular.ttf");
  ASSERT_GT(Fonte.size(), 1000) << "fonts-liberation is not installed";
  const QString Fontes = Usuario->CriarPasta("Fonts");
  Gravar(Fontes + "ORATOR10.TTF", Fonte);
  ASSERT_TRUE(Usuario->DarPasta(Fontes + "ORATOR10.TTF"));
  Gravar(Fontes + "falsa.ttf", "isto nao e uma fonte");
  ASSERT_EQ(mkfifo(QFile::encodeName(Fontes + "ORATOR15.TTF").constData(), 0644), 0);
  const QString DoRoot = Pasta.path() + "/fonte-do-root.ttf";
  Gravar(DoRoot, Fonte);
  ASSERT_EQ(chmod(QFile::encodeName(DoRoot).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(Fontes + "ORATOR10.TTF", Fontes + "ligada.ttf"));
  EXPECT_TRUE(Platform::FonteValidaComo(U, Std(Fontes + "ORATOR10.TTF")));
  for (const QString &Nome :
       {Fontes + "ORATOR15.TTF", Fontes + "ligada.ttf", Fontes + "falsa.ttf", DoRoot, Fontes + "nada.ttf"}) {
    SCOPED_TRACE(Std(Nome));
    EXPECT_FALSE(Platform::FonteValidaComo(U, Std(Nome)));
  }
  EXPECT_TRUE(Platform::FonteValidaComo(nullptr, Std(DoRoot)));
}

// The child's rights, its answer, and the limits it runs under.
TEST_F(ComoUsuario, TheWorkRunsAsTheUserWithinItsLimits) {
  const Platform::TResultadoFilho Quem = Platform::ExecutarNoFilho(U, 10000, 64, [](int Saida) {
    const uid_t Ids[] = {getuid(), geteuid(), getgid(), getegid()};
    return write(Saida, Ids, sizeof(Ids)) == ssize_t(sizeof(Ids)) ? 0 : EIO;
  });
  ASSERT_EQ(Quem.Erro, 0);
  ASSERT_EQ(Quem.Saida.size(), 4 * sizeof(uid_t));
  const auto *Ids = reinterpret_cast<const uid_t *>(Quem.Saida.data());
  EXPECT_EQ(Ids[0], Usuario->Uid());
  EXPECT_EQ(Ids[1], Usuario->Uid());
  EXPECT_EQ(Ids[2], Usuario->Gid());
  EXPECT_EQ(Ids[3], Usuario->Gid());

  EXPECT_EQ(Platform::ExecutarNoFilho(U, 10000, 0, [](int) { return EROFS; }).Erro, EROFS);
  EXPECT_EQ(Platform::ExecutarNoFilho(
                U, 10000, 4, [](int Saida) { return write(Saida, "longo demais", 12) == 12 ? 0 : EIO; })
                .Erro,
            EFBIG);
  // Work that never ends is stopped at its limit, signals that ask a stop blocked or not.
  EXPECT_EQ(Platform::ExecutarNoFilho(U, 300, 0,
                                      [](int) {
                                        pause();
                                        return 0;
                                      })
                .Erro,
            ETIMEDOUT);
}

// xdg-open runs as the user, with their home and session: the display this process got
// from the relaunch, their runtime folder and bus; nothing of root's.
TEST_F(ComoUsuario, TheBrowserStartsAsTheUserInTheirSession) {
  const QString Programas = XdgOpenQueAnota();
  const QString Sessao = Pasta.path() + "/run-user/";
  ASSERT_TRUE(QDir().mkpath(Sessao));
  ASSERT_TRUE(Usuario->DarPasta(Sessao));
  const int Barramento = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un Endereco{};
  Endereco.sun_family = AF_UNIX;
  const QByteArray Caminho = QFile::encodeName(Sessao + "bus");
  ASSERT_LT(size_t(Caminho.size()), sizeof(Endereco.sun_path));
  std::memcpy(Endereco.sun_path, Caminho.constData(), size_t(Caminho.size()));
  ASSERT_EQ(bind(Barramento, reinterpret_cast<sockaddr *>(&Endereco), sizeof(Endereco)), 0);
  ASSERT_EQ(chown(Caminho.constData(), Usuario->Uid(), Usuario->Gid()), 0);
  qputenv("DISPLAY", ":7");
  qputenv("XAUTHORITY", "/run/user/1000/gdm/Xauthority");
  qputenv("KAP_SENHA", "segredo");

  EXPECT_TRUE(Platform::AbrirComo(*U, Std(Programas + "xdg-open"), "https://www.example.com/a b",
                                  Std(Sessao.chopped(1))));
  const QStringList Linhas = Nota();
  qunsetenv("DISPLAY");
  qunsetenv("XAUTHORITY");
  qunsetenv("KAP_SENHA");
  close(Barramento);
  ASSERT_GE(Linhas.size(), 3) << Std(Linhas.join('\n'));
  EXPECT_EQ(Linhas[0], "https://www.example.com/a b");
  EXPECT_EQ(Linhas[1], QString::number(Usuario->Uid()));
  for (const QString &Esperada :
       {"HOME=" + Usuario->Home(), "USER=" + Usuario->Nome(), QStringLiteral("DISPLAY=:7"),
        QStringLiteral("XAUTHORITY=/run/user/1000/gdm/Xauthority"), "XDG_RUNTIME_DIR=" + Sessao.chopped(1),
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + Sessao + "bus"})
    EXPECT_TRUE(Linhas.contains(Esperada)) << Std(Esperada);
  for (const QString &V : Linhas)
    EXPECT_FALSE(V.startsWith("KAP_SENHA=")) << Std(V);
}

// The child of ALinkOfARootRunOpensAsTheDesktopUser: this test program, run as sudo
// would run it for the user, opens a link through the platform.
TEST(ComoUsuarioFilho, OpensALink) {
  const QByteArray Url = qgetenv("KAP_ABRIR");
  if (Url.isEmpty())
    GTEST_SKIP() << "run by ALinkOfARootRunOpensAsTheDesktopUser only";
  EXPECT_TRUE(Platform::CreateNative()->OpenUrl(Url.toStdString()));
}

// A link opened by a run of root for the user (sudo): xdg-open, found on PATH, runs as
// the user with their home.
TEST_F(ComoUsuario, ALinkOfARootRunOpensAsTheDesktopUser) {
  const QString Programas = XdgOpenQueAnota();
  QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
  Ambiente.insert("SUDO_UID", QString::number(Usuario->Uid()));
  Ambiente.remove("PKEXEC_UID");
  Ambiente.insert("HOME", Pasta.path());
  Ambiente.insert("PATH", Programas + ":" + Ambiente.value("PATH"));
  Ambiente.insert("KAP_ABRIR", "https://www.example.com/suporte");
  QProcess Filho;
  Filho.setProcessEnvironment(Ambiente);
  Filho.start(QFileInfo("/proc/self/exe").symLinkTarget(), {"--gtest_filter=ComoUsuarioFilho.OpensALink"});
  ASSERT_TRUE(Filho.waitForFinished(60000));
  EXPECT_EQ(Filho.exitCode(), 0) << Filho.readAll().toStdString();
  const QStringList Linhas = Nota();
  ASSERT_GE(Linhas.size(), 3);
  EXPECT_EQ(Linhas[0], "https://www.example.com/suporte");
  EXPECT_EQ(Linhas[1], QString::number(Usuario->Uid()));
  EXPECT_TRUE(Linhas.contains("HOME=" + Usuario->Home()));
}

// A runtime folder that is not the user's gives their programs no session at all.
TEST_F(ComoUsuario, ARuntimeFolderOfSomeoneElseIsNotTheUsersSession) {
  const std::vector<std::string> Ambiente = Platform::AmbienteDaSessao(*U, Std(Pasta.path()));
  for (const std::string &V : Ambiente) {
    EXPECT_FALSE(V.starts_with("XDG_RUNTIME_DIR=")) << V;
    EXPECT_FALSE(V.starts_with("DBUS_SESSION_BUS_ADDRESS=")) << V;
  }
}

} // namespace
