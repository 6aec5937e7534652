/*
 * Checks LoggerService, which appends entries to Log.txt in the executable directory only when the
 * command line holds the log switch, given here both as <log> and <Log>. Each entry ends with CR
 * LF, and accented letters are written as single Latin-1 bytes. An error adds a line of the form
 * ERROR=<class>|MESSAGE=<text>. A missing folder drops the entry quietly, an unwritable file
 * raises EInOutError, and the threaded test checks that concurrent entries stay whole.
 */
#include "Service/Logger.h"
#include "Exceptions.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <thread>

namespace {

QByteArray Conteudo(const QString &Nome) {
  QFile F(Nome);
  // A missing or unreadable file reads as empty.
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

TEST(Logger, WritesNothingWithoutTheSwitch) {
  FakePlatformGuard Fake;
  LoggerService::Add(QStringLiteral("linha"));
  LoggerService::AddError(QStringLiteral("Metodo"), EConvertError(QStringLiteral("x")));
  // The file name is known even without the switch; only the writing is off.
  EXPECT_EQ(LoggerService::FileName(), Fake.ExeDir() + QStringLiteral("Log.txt"));
  EXPECT_FALSE(QFile::exists(LoggerService::FileName()));
}

TEST(Logger, AppendsWholeEntriesWithTheSwitch) {
  FakePlatformGuard Fake;
  Fake->SetArguments("<log>");
  LoggerService::Add(QStringLiteral("EstablishConnection: 192.168.0.7     = False"));
  // The method line comes first, then the error line, where both CR LF and lone LF become " - ".
  LoggerService::AddError(QStringLiteral("GetDatabases: 192.168.0.10"),
                          EDAError(1045, QStringLiteral("Access denied\r\nfor user 'root'\nagain")));
  LoggerService::Add(QStringLiteral("Balcão"));
  EXPECT_EQ(Conteudo(LoggerService::FileName()),
            QByteArray("EstablishConnection: 192.168.0.7     = False\r\n"
                       "GetDatabases: 192.168.0.10\r\n"
                       "ERROR=EDAError|MESSAGE=Access denied - for user 'root' - again\r\n"
                       "Balc\xE3o\r\n"));
}

TEST(Logger, MissingFolderDropsTheEntry) {
  FakePlatformGuard Fake;
  Fake->ExePath = (Fake.Root() + QStringLiteral("nao-existe/programa")).toStdString();
  Fake->SetArguments("<Log>");
  EXPECT_NO_THROW(LoggerService::Add(QStringLiteral("linha")));
  EXPECT_FALSE(QFile::exists(LoggerService::FileName()));
}

TEST(Logger, UnwritableFileRaisesAndReleasesTheLock) {
  FakePlatformGuard Fake;
  Fake->SetArguments("<Log>");
  // A folder at the file's path makes every open of the file fail.
  ASSERT_TRUE(QDir().mkdir(LoggerService::FileName())); // a folder where the file should be
  EXPECT_THROW(LoggerService::Add(QStringLiteral("linha")), EInOutError);
  EXPECT_THROW(LoggerService::AddError(QStringLiteral("m"), EAbort()), EInOutError);
  ASSERT_TRUE(QDir().rmdir(LoggerService::FileName()));
  // This call would not return if the failed calls had left the lock held, and the file holds only
  // this entry.
  LoggerService::Add(QStringLiteral("depois"));
  EXPECT_EQ(Conteudo(LoggerService::FileName()), QByteArray("depois\r\n"));
}

TEST(Logger, EntriesFromManyThreadsStayWhole) {
  FakePlatformGuard Fake;
  Fake->SetArguments("<Log>");
  constexpr int Threads = 6, Entradas = 150;
  std::vector<std::thread> Trabalhos;
  for (int T = 0; T < Threads; ++T)
    Trabalhos.emplace_back([T] {
      for (int I = 0; I < Entradas; ++I)
        LoggerService::AddError(QStringLiteral("T%1 E%2").arg(T).arg(I), EConvertError(QString(200, 'x')));
    });
  for (std::thread &T : Trabalhos)
    T.join();
  const QList<QByteArray> Linhas = Conteudo(LoggerService::FileName()).split('\n');
  // Each AddError gives two lines, so 6 × 150 × 2 = 1800, plus the empty piece after the final LF.
  ASSERT_EQ(Linhas.size(), 2 * Threads * Entradas + 1);
  const QByteArray Erro = "ERROR=EConvertError|MESSAGE=" + QByteArray(200, 'x') + "\r";
  // Lines are read in pairs, so another thread's line falling between a header and its error line
  // would fail the check.
  for (int I = 0; I + 1 < Linhas.size(); I += 2) {
    EXPECT_TRUE(Linhas[I].startsWith('T') && Linhas[I].endsWith('\r')) << Linhas[I].constData();
    EXPECT_EQ(Linhas[I + 1], Erro);
  }
}

} // namespace
