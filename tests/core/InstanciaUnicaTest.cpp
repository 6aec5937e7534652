// One wizard per desktop session, through a lock file in the session's runtime folder.
#include "Programa/InstanciaUnica.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(InstanciaUnica, TheSecondOneIsRefusedWhileTheFirstRuns) {
  QTemporaryDir Sessao;
  ASSERT_TRUE(Sessao.isValid());
  auto Primeira = std::make_unique<TInstanciaUnica>(Sessao.path(), "DidizuruviVidaveve");
  ASSERT_TRUE(Primeira->Adquirir());
  TInstanciaUnica Segunda(Sessao.path(), "DidizuruviVidaveve");
  EXPECT_FALSE(Segunda.Adquirir());
  TInstanciaUnica OutroPrograma(Sessao.path(), "Outro");
  EXPECT_TRUE(OutroPrograma.Adquirir());
  Primeira.reset(); // the first wizard closed
  TInstanciaUnica Terceira(Sessao.path(), "DidizuruviVidaveve");
  EXPECT_TRUE(Terceira.Adquirir());
}

// A wizard that was killed leaves its lock behind; its process is gone, so the next
// wizard starts. The dead process is one this test ran to its end just before.
TEST(InstanciaUnica, ALockLeftByADeadWizardIsTakenOver) {
  QTemporaryDir Sessao;
  ASSERT_TRUE(Sessao.isValid());
  qint64 Morto = 0;
  {
    QProcess Processo;
#ifdef _WIN32
    Processo.start(QStringLiteral("cmd.exe"), {"/c", "exit"});
#else
    Processo.start(QStringLiteral("true"), {});
#endif
    ASSERT_TRUE(Processo.waitForStarted());
    Morto = Processo.processId();
    ASSERT_TRUE(Processo.waitForFinished());
  }
  // The lock as a wizard writes it (host, application), with the dead process's id.
  const QString Arquivo = Sessao.path() + "/DidizuruviVidaveve.lock";
  QByteArrayList Linhas;
  {
    QLockFile Modelo(Arquivo);
    ASSERT_TRUE(Modelo.tryLock(0));
    QFile Escrito(Arquivo);
    ASSERT_TRUE(Escrito.open(QIODevice::ReadOnly));
    Linhas = Escrito.readAll().split('\n');
  }
  ASSERT_GE(Linhas.size(), 3);
  Linhas[0] = QByteArray::number(Morto);
  QFile Resto(Arquivo);
  ASSERT_TRUE(Resto.open(QIODevice::WriteOnly));
  Resto.write(Linhas.join('\n'));
  Resto.close();
  TInstanciaUnica Nova(Sessao.path(), "DidizuruviVidaveve");
  EXPECT_TRUE(Nova.Adquirir());
}

TEST(InstanciaUnica, AMissingFolderDoesNotStopTheWizard) {
  TInstanciaUnica Sem("/nao/existe/pasta", "DidizuruviVidaveve");
  EXPECT_TRUE(Sem.Adquirir());
}
