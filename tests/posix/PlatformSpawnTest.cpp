// Programs started detached keep none of the caller's descriptors: their standard
// streams are /dev/null, so whoever reads the caller's output until its end (a shell's
// $(...), a pipe to tee) is not held up by them.
#include "posix/Spawn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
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

} // namespace
