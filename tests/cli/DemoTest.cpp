// scripts/demo refuses a demo address that is not a loopback address before it sets
// anything up or sends anything anywhere. The addresses below stay on this computer
// even if a check were missing.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace {
// The script of the checkout under test (ctest names it in KAP_SOURCE_DIR).
QString Script() { return qEnvironmentVariable("KAP_SOURCE_DIR") + QStringLiteral("/scripts/demo"); }

class DemoEndereco : public ::testing::TestWithParam<const char *> {};
} // namespace

TEST_P(DemoEndereco, RecusadoAntesDeTudo) {
  if (qEnvironmentVariableIsEmpty("KAP_SOURCE_DIR"))
    GTEST_SKIP() << "KAP_SOURCE_DIR not set";
  QProcess P;
  QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
  Ambiente.insert(QStringLiteral("KAP_DEMO_ADDR"), QString::fromUtf8(GetParam()));
  P.setProcessEnvironment(Ambiente);
  P.start(Script(), {});
  const bool Terminou = P.waitForFinished(30000);
  if (!Terminou)
    P.kill();
  ASSERT_TRUE(Terminou) << "the demo went on with " << GetParam();
  const QString Erro = QString::fromUtf8(P.readAllStandardError());
  EXPECT_EQ(P.exitCode(), 1) << Erro.toStdString();
  EXPECT_TRUE(Erro.contains(QStringLiteral("is not a loopback address"))) << Erro.toStdString();
  EXPECT_TRUE(P.readAllStandardOutput().isEmpty()); // nothing was set up
}

INSTANTIATE_TEST_SUITE_P(Enderecos, DemoEndereco,
                         ::testing::Values("localhost", "0.0.0.0", "127.0.0.300", "127.1", "127.0.0.01",
                                           "127.0.0.1;true", " 127.0.0.1"));
