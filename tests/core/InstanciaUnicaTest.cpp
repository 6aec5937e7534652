// One wizard per desktop session, through a lock file in the session's runtime folder.
#include "Helper/InstanciaUnica.h"

#include <QFile>
#include <QSysInfo>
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
// wizard starts. (The pid below is far above any pid_max of Linux.)
TEST(InstanciaUnica, ALockLeftByADeadWizardIsTakenOver) {
  QTemporaryDir Sessao;
  ASSERT_TRUE(Sessao.isValid());
  QFile Resto(Sessao.path() + "/DidizuruviVidaveve.lock");
  ASSERT_TRUE(Resto.open(QIODevice::WriteOnly));
  Resto.write("2147483600\nDidizuruviVidaveve\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  Resto.close();
  TInstanciaUnica Nova(Sessao.path(), "DidizuruviVidaveve");
  EXPECT_TRUE(Nova.Adquirir());
}

TEST(InstanciaUnica, AMissingFolderDoesNotStopTheWizard) {
  TInstanciaUnica Sem("/nao/existe/pasta", "DidizuruviVidaveve");
  EXPECT_TRUE(Sem.Adquirir());
}
