// Programs started detached keep none of the caller's descriptors: their standard
// streams are /dev/null, so whoever reads the caller's output until its end (a shell's
// $(...), a pipe to tee) is not held up by them. A program that is waited for is waited
// for within its limit, and what its end was is told apart.
#include "posix/Spawn.h"
#include "support/Programas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Esperar(const QString &Caminho) {
  for (int I = 0; I < 600 && !QFile::exists(Caminho); ++I)
    QThread::msleep(50);
  QFile F(Caminho);
  return F.open(QIODevice::ReadOnly) ? F.readAll().trimmed() : QByteArray("<ausente>");
}

// The descriptors of a running process, each with what it points to.
QStringList Descritores(pid_t Pid) {
  const QString Pasta = QStringLiteral("/proc/%1/fd").arg(Pid);
  QStringList Lista;
  for (const QString &Fd : QDir(Pasta).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name))
    Lista << Fd + "=" + QFile::symLinkTarget(Pasta + "/" + Fd);
  return Lista;
}

bool ExecutaSleep(pid_t Pid) {
  QFile F(QStringLiteral("/proc/%1/cmdline").arg(Pid));
  return F.open(QIODevice::ReadOnly) && F.readAll().startsWith("sleep");
}

TEST(PlatformSpawn, TheDetachedProgramHoldsNoneOfTheCallersDescriptors) {
  QTemporaryDir Pasta;
  ASSERT_TRUE(Pasta.isValid());
  const QString Pid = Pasta.filePath("pid");
  // An inheritable pipe, like the output a shell captures.
  int Tubo[2];
  ASSERT_EQ(pipe(Tubo), 0);
  // The shell tells its process number, then becomes a long sleep.
  const std::string Script =
      QStringLiteral("echo $$ > '%1.t' && mv '%1.t' '%1' && exec sleep 600").arg(Pid).toStdString();
  const bool Iniciado = Platform::SpawnDetached({"sh", "-c", Script});
  close(Tubo[1]);
  const pid_t Sleep = pid_t(Esperar(Pid).toInt());
  for (int I = 0; I < 600 && Sleep > 0 && !ExecutaSleep(Sleep); ++I)
    QThread::msleep(50);
  const QStringList Abertos = Sleep > 0 ? Descritores(Sleep) : QStringList();
  pollfd Leitura{Tubo[0], POLLIN, 0};
  char Byte = 0;
  const bool FimDoTubo = poll(&Leitura, 1, 30000) == 1 && read(Tubo[0], &Byte, 1) == 0;
  close(Tubo[0]);
  if (Sleep > 0)
    kill(Sleep, SIGKILL);

  EXPECT_TRUE(Iniciado);
  ASSERT_GT(Sleep, 0);
  EXPECT_EQ(Abertos.join(' ').toStdString(), "0=/dev/null 1=/dev/null 2=/dev/null");
  EXPECT_TRUE(FimDoTubo);
}

TEST(PlatformSpawn, AProgramThatCannotBeStartedIsReported) {
  EXPECT_FALSE(Platform::SpawnDetached({"/nonexistent/program"}));
  EXPECT_FALSE(Platform::SpawnDetached({}));
}

const std::vector<std::string> Ambiente = {"PATH=/usr/bin:/bin"};

TEST(PlatformSpawn, HowAnAwaitedProgramEndedIsToldApart) {
  using C = Platform::TFimDoPrograma::TComo;
  struct Caso {
    const char *Nome;
    std::vector<std::string> Linha;
    C Como;
    int Valor;
    std::string Programa;
  };
  const Caso Casos[] = {
      {"success", {"/bin/sh", "-c", "exit 0"}, C::Terminou, 0, "sh"},
      // 126 is the program's own answer here, not a failed switch to another user.
      {"its own 126", {"/bin/sh", "-c", "exit 126"}, C::Terminou, 126, "sh"},
      {"its own 127", {"/bin/sh", "-c", "exit 127"}, C::Terminou, 127, "sh"},
      {"not there", {"/nonexistent/wineboot"}, C::NaoIniciado, ENOENT, "wineboot"},
      {"killed", {"/bin/sh", "-c", "kill -KILL $$"}, C::Interrompido, SIGKILL, "sh"},
  };
  for (const Caso &K : Casos) {
    const Platform::TFimDoPrograma Fim = Platform::ExecutarEsperando(K.Linha, Ambiente, nullptr, "/", 60000);
    EXPECT_EQ(Fim.Como, K.Como) << K.Nome;
    EXPECT_EQ(Fim.Valor, K.Valor) << K.Nome;
    EXPECT_EQ(Fim.Programa, K.Programa) << K.Nome;
    EXPECT_EQ(Fim.LimiteMs, 60000) << K.Nome;
  }
}

// A program blocked in the open of a FIFO (what a user can plant where a file is
// expected), with a child of its own: the wait ends at its limit, says so, and leaves
// neither running.
TEST(PlatformSpawn, AProgramThatDoesNotAnswerIsStoppedAtItsLimit) {
  QTemporaryDir Pasta;
  ASSERT_TRUE(Pasta.isValid());
  const QString Fila = Pasta.filePath("ORATOR10.TTF");
  ASSERT_EQ(mkfifo(QFile::encodeName(Fila).constData(), 0600), 0);
  const QString Pids = Pasta.filePath("pids");
  const std::string Script =
      QStringLiteral("sleep 600 & echo $! > '%1.t'; echo $$ >> '%1.t'; mv '%1.t' '%1'; "
                     "exec cat < '%2'")
          .arg(Pids, Fila)
          .toStdString();

  const Platform::TFimDoPrograma Fim =
      Platform::ExecutarEsperando({"/bin/sh", "-c", Script}, Ambiente, nullptr, "/", 1000);

  EXPECT_EQ(Fim.Como, Platform::TFimDoPrograma::TComo::SemResposta);
  EXPECT_TRUE(Fim.Esgotado());
  EXPECT_EQ(Fim.Programa, "sh");
  EXPECT_EQ(Fim.LimiteMs, 1000);
  const QList<QByteArray> Numeros = Esperar(Pids).split('\n');
  ASSERT_EQ(Numeros.size(), 2);
  for (const QByteArray &Numero : Numeros) {
    const pid_t Pid = pid_t(Numero.trimmed().toInt());
    ASSERT_GT(Pid, 0);
    const bool Parado = Programas::Terminou(Pid);
    EXPECT_TRUE(Parado) << Pid;
    if (!Parado)
      kill(Pid, SIGKILL);
  }
}

} // namespace
