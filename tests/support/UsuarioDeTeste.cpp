/*
 * Makes a throw-away system user for tests run as root, and runs programs as that user through
 * setpriv. The constructor stops at the first missing requirement and leaves the reason in
 * FMotivo. FCriado marks that useradd succeeded, so the destructor removes the account even when a
 * later step failed, after killing any processes it left. Pronto needs FCriado and a non-zero Uid,
 * and the constructor resets Uid to 0 when the home could not be made. TesteComUsuario wraps all
 * this into SetUp and TearDown.
 */
#include "support/UsuarioDeTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Waits up to LimiteMs and returns the exit code. It returns -1 when the program timed out, in
// which case it is killed and reaped first, or when it did not exit normally.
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

TEstadoArquivo EstadoDe(const QString &Caminho) {
  struct stat S {};
  if (lstat(QFile::encodeName(Caminho).constData(), &S) != 0)
    return {};
  // File type and permission bits are split out of st_mode; a failed lstat yields the defaults,
  // with Uid -1.
  return {S.st_uid, mode_t(S.st_mode & S_IFMT), mode_t(S.st_mode & 07777)};
}

QStringList Entradas(const QString &Pasta) {
  return QDir(Pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

UsuarioDeTeste::UsuarioDeTeste(const QTemporaryDir &Pasta) {
  const QString Home = Pasta.path() + QStringLiteral("/casa");
  if (geteuid() != 0) {
    FMotivo = QStringLiteral("needs root: the test makes an ordinary user of its own");
    return;
  }
  for (const char *Programa : {"useradd", "userdel", "setpriv", "pgrep"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(Programa)).isEmpty()) {
      FMotivo = QStringLiteral("needs %1").arg(QLatin1String(Programa));
      return;
    }
  // Takes 24 random bits as six zero-padded hex digits; 0x34abcd, for example, gives kapt34abcd.
  const QString Nome = QStringLiteral("kapt%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16,
                                                    QLatin1Char('0'));
  if (Rodar("useradd", {"--no-create-home", "--home-dir", Home, "--shell", "/usr/sbin/nologin",
                        "--user-group", Nome}) != 0) {
    FMotivo = QStringLiteral("useradd failed");
    return;
  }
  FCriado = true;
  // The temporary folder is opened to 0755 so that the new user can pass through it to its home,
  // Pasta/casa.
  if (chmod(QFile::encodeName(Pasta.path()).constData(), 0755) != 0) {
    FMotivo = QStringLiteral("the test's folder could not be opened to the user");
    return;
  }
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
  // Clearing Uid keeps Pronto false, while FCriado still lets the destructor delete the account.
  if (!QDir().mkpath(Home) || !DarPasta(Home)) {
    FMotivo = QStringLiteral("the home folder could not be made");
    FUsuario.Uid = 0;
  }
}

UsuarioDeTeste::~UsuarioDeTeste() {
  if (!FCriado)
    return;
  // Uid 0 means the account never got its home. Otherwise the destructor waits up to 20000 ms for
  // the user's processes and kills whatever remains before userdel.
  if (FUsuario.Uid != 0 && !SemProcessos())
    Rodar("pkill", {"-KILL", "-u", QString::number(FUsuario.Uid)});
  Rodar("userdel", {"--force", Nome()});
}

bool UsuarioDeTeste::DarPasta(const QString &Caminho) const {
  return chown(QFile::encodeName(Caminho).constData(), FUsuario.Uid, FUsuario.Gid) == 0;
}

QString UsuarioDeTeste::CriarPasta(const QString &Relativa) const {
  QString Caminho = Home();
  // Each level is made and chowned in turn, so every folder between the home and the target
  // belongs to the user; a/b, for example, makes Home/a and then Home/a/b.
  for (const QString &Parte : Relativa.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    Caminho += QLatin1Char('/') + Parte;
    if (!QDir().mkpath(Caminho) || !DarPasta(Caminho))
      return {};
  }
  return Caminho + QLatin1Char('/');
}

namespace {

QProcessEnvironment AmbienteDe(const QStringList &Ambiente) {
  QProcessEnvironment Env;
  for (const QString &V : Ambiente)
    Env.insert(V.section('=', 0, 0), V.section('=', 1));
  if (!Env.contains("PATH"))
    Env.insert("PATH", qEnvironmentVariable("PATH"));
  return Env;
}

} // namespace

QStringList UsuarioDeTeste::ComoUsuario(const QString &Programa, const QStringList &Argumentos) const {
  // --clear-groups drops root's supplementary groups, and '--' ends setpriv's options so that
  // Argumentos are passed on untouched.
  return QStringList{"--reuid",        QString::number(FUsuario.Uid),
                     "--regid",        QString::number(FUsuario.Gid),
                     "--clear-groups", "--",
                     Programa} +
         Argumentos;
}

int UsuarioDeTeste::Executar(const QString &Programa, const QStringList &Argumentos,
                             const QStringList &Ambiente, int LimiteMs) const {
  const QProcessEnvironment Env = AmbienteDe(Ambiente);
  return Rodar("setpriv", ComoUsuario(Programa, Argumentos), &Env, LimiteMs);
}

void UsuarioDeTeste::Iniciar(QProcess &Processo, const QString &Programa, const QStringList &Argumentos,
                             const QStringList &Ambiente) const {
  Processo.setProcessEnvironment(AmbienteDe(Ambiente));
  Processo.start("setpriv", ComoUsuario(Programa, Argumentos));
}

bool UsuarioDeTeste::SemProcessos(int LimiteMs) const {
  // Polls pgrep every 100 ms, and pgrep exits non-zero when nothing matches; the default 20000 ms
  // allows up to 201 checks.
  for (int Passado = 0; Passado <= LimiteMs; Passado += 100) {
    // Zombies wait for init to collect them; they run nothing.
    if (Rodar("pgrep", {"-r", "R,S,D,T,t", "-u", QString::number(FUsuario.Uid)}) != 0)
      return true;
    QThread::msleep(100);
  }
  return false;
}

void TesteComUsuario::SetUp() {
  ASSERT_TRUE(Pasta.isValid());
  Usuario.emplace(Pasta);
  // Skips instead of failing when this machine cannot make a user; Motivo says why.
  if (!Usuario->Pronto())
    GTEST_SKIP() << Usuario->Motivo().toStdString();
}

void TesteComUsuario::TearDown() {
  if (Usuario && Usuario->Pronto()) {
    EXPECT_TRUE(Usuario->SemProcessos()) << "processes of the test user are still running";
  }
}
