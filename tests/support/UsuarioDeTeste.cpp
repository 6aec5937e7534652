#include "support/UsuarioDeTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

int Rodar(const QString &Programa, const QStringList &Argumentos,
          const QProcessEnvironment *Ambiente = nullptr, int LimiteMs = 60000) {
  QProcess P;
  if (Ambiente)
    P.setProcessEnvironment(*Ambiente);
  P.start(Programa, Argumentos);
  if (!P.waitForFinished(LimiteMs)) {
    P.kill();
    P.waitForFinished();
    return -1;
  }
  return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}

} // namespace

UsuarioDeTeste::UsuarioDeTeste(const QString &Home) {
  if (geteuid() != 0) {
    FMotivo = QStringLiteral("needs root: the test makes an ordinary user of its own");
    return;
  }
  for (const char *Programa : {"useradd", "userdel", "setpriv", "pgrep"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(Programa)).isEmpty()) {
      FMotivo = QStringLiteral("needs %1").arg(QLatin1String(Programa));
      return;
    }
  const QString Nome = QStringLiteral("kapt%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16,
                                                    QLatin1Char('0'));
  if (Rodar("useradd", {"--no-create-home", "--home-dir", Home, "--shell", "/usr/sbin/nologin",
                        "--user-group", Nome}) != 0) {
    FMotivo = QStringLiteral("useradd failed");
    return;
  }
  FCriado = true;
  const passwd *P = getpwnam(Nome.toUtf8().constData());
  if (P == nullptr) {
    FMotivo = QStringLiteral("the new user is not in the password database");
    return;
  }
  FUsuario.Uid = P->pw_uid;
  FUsuario.Gid = P->pw_gid;
  FUsuario.Nome = Nome.toStdString();
  FUsuario.Home = Home.toStdString();
  FUsuario.PrefixoWine = FUsuario.Home + "/.wine/";
  FUsuario.Grupos = {P->pw_gid};
  if (!QDir().mkpath(Home) || !DarPasta(Home)) {
    FMotivo = QStringLiteral("the home folder could not be made");
    FUsuario.Uid = 0;
  }
}

UsuarioDeTeste::~UsuarioDeTeste() {
  if (!FCriado)
    return;
  if (FUsuario.Uid != 0 && !SemProcessos())
    Rodar("pkill", {"-KILL", "-u", QString::number(FUsuario.Uid)});
  Rodar("userdel", {"--force", Nome()});
}

bool UsuarioDeTeste::DarPasta(const QString &Caminho) const {
  return chown(QFile::encodeName(Caminho).constData(), FUsuario.Uid, FUsuario.Gid) == 0;
}

int UsuarioDeTeste::Executar(const QString &Programa, const QStringList &Argumentos,
                             const QStringList &Ambiente, int LimiteMs) const {
  QProcessEnvironment Env;
  for (const QString &V : Ambiente)
    Env.insert(V.section('=', 0, 0), V.section('=', 1));
  if (!Env.contains("PATH"))
    Env.insert("PATH", qEnvironmentVariable("PATH"));
  return Rodar("setpriv",
               QStringList{"--reuid", QString::number(FUsuario.Uid), "--regid", QString::number(FUsuario.Gid),
                           "--clear-groups", "--", Programa} +
                   Argumentos,
               &Env, LimiteMs);
}

bool UsuarioDeTeste::SemProcessos(int LimiteMs) const {
  for (int Passado = 0; Passado <= LimiteMs; Passado += 100) {
    // Zombies wait for init to collect them; they run nothing.
    if (Rodar("pgrep", {"-r", "R,S,D,T,t", "-u", QString::number(FUsuario.Uid)}) != 0)
      return true;
    QThread::msleep(100);
  }
  return false;
}
