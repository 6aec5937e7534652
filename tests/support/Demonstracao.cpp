/*
 * Builds the demo's SQL with scripts/demo in a temporary folder, then loads it with scripts/testdb
 * into the test server of Role. Rodar runs each script with the merged output captured and
 * KAP_BUILD_DIR taken from KAP_BINARY_DIR, and turns a timeout, crash or non-zero exit into a
 * fatal failure that shows the script, its arguments and its output.
 */
#include "support/Demonstracao.h"

#include "support/TestServers.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Demonstracao {
namespace {

// Runs a script of the checkout; its output when it fails.
void Rodar(const QString &Script, const QStringList &Argumentos) {
  QProcess P;
  QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
  Ambiente.insert(QStringLiteral("KAP_BUILD_DIR"), qEnvironmentVariable("KAP_BINARY_DIR"));
  P.setProcessEnvironment(Ambiente);
  P.setProcessChannelMode(QProcess::MergedChannels);
  P.start(qEnvironmentVariable("KAP_SOURCE_DIR") + QStringLiteral("/scripts/") + Script, Argumentos);
  // Two minutes at most; a script still running then is killed, so it does not outlive the test,
  // and the check below fails.
  const bool Terminou = P.waitForFinished(120000);
  if (!Terminou)
    P.kill();
  ASSERT_TRUE(Terminou && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0)
      << Script.toStdString() << " " << Argumentos.join(' ').toStdString() << ": "
      << QString::fromUtf8(P.readAll()).toStdString();
}

} // namespace

void Carregar(int Role) {
  QTemporaryDir Pasta;
  ASSERT_TRUE(Pasta.isValid());
  const QString Sql = Pasta.path() + QStringLiteral("/demo.sql");
  Rodar(QStringLiteral("demo"), {QStringLiteral("pacote"), Sql});
  // The ASSERT inside Rodar only returns from Rodar, so a failed demo script has to be noticed
  // here before its missing SQL file is loaded.
  if (::testing::Test::HasFatalFailure())
    return;
  Rodar(QStringLiteral("testdb"), {QStringLiteral("load"), QStringLiteral("--dir"), TestServers::Dir(),
                                   TestServers::Address(Role), Sql});
}

} // namespace Demonstracao
