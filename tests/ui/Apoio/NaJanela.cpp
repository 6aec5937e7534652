/*
 * Reruns this test program as a child with the marker variable set and a gtest filter naming one
 * test. The caller fails unless the child exits with code 0 and reports one passed test.
 */
#include "ui/Apoio/NaJanela.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace NaJanela {

bool EstaNaJanela() { return !qEnvironmentVariableIsEmpty(Variavel); }

void Rodar(const char *Nome) {
  QProcess Filho;
  QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
  Ambiente.insert(QString::fromLatin1(Variavel), QStringLiteral("1"));
  Filho.setProcessEnvironment(Ambiente);
  // Merging the channels puts the child's stderr into the same output that is printed on failure.
  Filho.setProcessChannelMode(QProcess::MergedChannels);
  Filho.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + QString::fromLatin1(Nome)});
  ASSERT_TRUE(Filho.waitForFinished(120000))
      << "the child running " << Nome << " did not end within two minutes";
  const QString Saida = QString::fromUtf8(Filho.readAll());
  EXPECT_EQ(Filho.exitCode(), 0) << Saida.toStdString();
  EXPECT_TRUE(Saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << Saida.toStdString();
}

} // namespace NaJanela
