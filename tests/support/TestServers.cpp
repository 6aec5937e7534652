/*
 * Locates the fixture's test servers from the environment and the fixture's folder, and gives
 * tests root connections, database setup and control over a server's process. Every lookup goes
 * through Dir and Address, which check that the fixture ran and that the role's server is listed
 * in its servers file. Any failure is both recorded in the running test and thrown, so a helper
 * never hands back an address that is not up. Control commands call the fixture's script with the
 * same folder and address.
 */
#include "support/TestServers.h"

#include "Formatos/Crypt.h"
#include "Threading/ThreadDaJanela.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>

namespace TestServers {
namespace {
QString Env(const char *Name) {
  return QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(Name));
}

// Records a failure in the current test and also throws, so the caller stops even where ASSERT
// cannot be used; [[noreturn]] lets callers go on without a return after it.
[[noreturn]] void Fail(const QString &Why) {
  ADD_FAILURE() << Why.toStdString();
  throw std::runtime_error(Why.toStdString());
}
} // namespace

QString Dir() {
  const QString D = Env("KAP_TESTDB_DIR");
  if (D.isEmpty())
    Fail(QStringLiteral("KAP_TESTDB_DIR is not set: run the tests through ctest (testdb fixture)"));
  return D;
}

QString Net() {
  const QString N = Env("KAP_TESTDB_NET");
  // Without the variable, role 3 becomes 127.0.0.3.
  return N.isEmpty() ? QStringLiteral("127.0.0") : N;
}

QString Address(int Role) {
  const QString Addr = Net() + QLatin1Char('.') + QString::number(Role);
  QFile F(Dir() + QStringLiteral("/servers"));
  if (!F.open(QIODevice::ReadOnly))
    Fail(QStringLiteral("the testdb fixture did not start (no %1)").arg(F.fileName()));
  // The servers file lists one started address per line; blank lines are dropped, so a trailing
  // newline does not matter.
  const QStringList Started = QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (!Started.contains(Addr))
    Fail(QStringLiteral("test server %1 is not running").arg(Addr));
  return Addr;
}

QString RootPassword(int Role) {
  QFile F(Dir() + QStringLiteral("/srv-") + Address(Role) + QStringLiteral("/senha"));
  // A server without its own senha file accepts the default password; the file's content is
  // trimmed of its newline.
  if (!F.open(QIODevice::ReadOnly))
    return DefaultPassword();
  return QString::fromUtf8(F.readAll()).trimmed();
}

QString DefaultPassword() { return SenhaPadrao(); }

// A test's own setup is no view: where it runs on the window's thread (the view tests),
// it connects from a thread of its own, so that the check that keeps connections off
// that thread holds for everything else.
TConnectionPtr Admin(int Role, const QString &Database) {
  const IConnectionParamPtr Param =
      TConnectionParam::Get(Address(Role), Database, QStringLiteral("root"), RootPassword(Role));
  if (!TThreadDaJanela::Atual())
    return TDatabase::GetConnection(Param);
  // Blocks until the other thread has connected, then returns that connection here.
  return std::async(std::launch::async, [Param] { return TDatabase::GetConnection(Param); }).get();
}

void RecreateDatabase(int Role, const QString &Database) {
  TConnectionPtr Conn = Admin(Role);
  TDatabase::ExecuteSql(*Conn, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Database));
  TDatabase::ExecuteSql(*Conn, QStringLiteral("CREATE DATABASE `%1`").arg(Database));
}

void DropDatabase(int Role, const QString &Database) {
  TConnectionPtr Conn = Admin(Role);
  TDatabase::ExecuteSql(*Conn, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Database));
}

void ExecuteScript(TConnection &Conn, const QString &Script) {
  // Each piece between two ';' runs as its own statement; pieces of only whitespace, such as the
  // newline after the last ';', are skipped.
  for (const QString &Statement : Script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (!Statement.trimmed().isEmpty())
      TDatabase::ExecuteSql(Conn, Statement);
  }
}

bool PodeControlar() {
#ifdef Q_OS_WIN
  return false;
#else
  return true;
#endif
}

namespace {
void Testdb(const QString &Comando, int Role) {
  if (!PodeControlar())
    Fail(QStringLiteral("testdb %1 cannot be run from here: skip the test").arg(Comando));
  QProcess P;
  P.setProcessChannelMode(QProcess::MergedChannels);
  P.start(Env("KAP_SOURCE_DIR") + QStringLiteral("/scripts/testdb"),
          {Comando, QStringLiteral("--dir"), Dir(), Address(Role)});
  // The script gets 120000 ms; a timeout, a crash or a non-zero exit fails the test and reports
  // the script's merged output.
  if (!P.waitForFinished(120000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0)
    Fail(QStringLiteral("testdb %1 %2 failed: %3")
             .arg(Comando, Address(Role), QString::fromUtf8(P.readAll())));
}
} // namespace

void Parar(int Role) { Testdb(QStringLiteral("halt"), Role); }
void Retomar(int Role) { Testdb(QStringLiteral("resume"), Role); }
void Congelar(int Role) { Testdb(QStringLiteral("freeze"), Role); }
void Descongelar(int Role) { Testdb(QStringLiteral("thaw"), Role); }

} // namespace TestServers
