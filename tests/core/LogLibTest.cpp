/*
 * Checks the file log TLogLib and the TLogLibHelper calls that write to it, always under a
 * FakePlatformGuard so the executable directory and the scratch root are the fake ones. The tests
 * cover the default paths and size limits, how the setters trim and split a path, the exact lines
 * each helper call leaves in the data-access log, the move to a numbered file once a file passes
 * its byte limit, and that the failures shown, including a null log, do not throw. Linhas reads a
 * written file back so each test can compare bare message lines.
 */
#include "Exceptions.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"
#include "Lib/ULogLibHelper.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The lines of a log file without their time stamps ("<date> <time>: ").
QStringList Linhas(const QString &Arquivo) {
  QFile F(Arquivo);
  // A missing file yields the single line "<missing>", so the comparison fails with a readable
  // value instead of an empty list.
  if (!F.open(QIODevice::ReadOnly))
    return {QStringLiteral("<missing>")};
  // Latin-1 decoding means accented expectations such as "Parâmetro" match only if the log writes
  // each accented letter as one byte.
  const QString Texto = QString::fromLatin1(F.readAll());
  // Flags any LF that does not follow a CR, so every line must end with CR LF.
  EXPECT_FALSE(Texto.contains(QRegularExpression(QStringLiteral("[^\r]\n")))) << "CR LF line ends";
  QStringList Resultado;
  // A file ending in CR LF gives an empty last piece, which is why every expected list ends with
  // "".
  for (QString Linha : Texto.split(QStringLiteral("\r\n"))) {
    // Only the first ": " is cut, so later ": " inside the message stay; a piece without one, such
    // as the empty last piece, is kept whole.
    const qsizetype Marca = Linha.indexOf(QStringLiteral(": "));
    Resultado << (Marca >= 0 ? Linha.mid(Marca + 2) : Linha);
  }
  return Resultado;
}

TEST(LogLib, DefaultsAndSetters) {
  FakePlatformGuard Fake;
  TLogLib Log;
  // Defaults are the LogLib/ folder under the executable directory, the file LogLib.LogLib, and a
  // limit of 104857600 bytes (100 × 1024 × 1024).
  EXPECT_EQ(Log.GetDiretorio(), Fake.ExeDir() + QStringLiteral("LogLib/"));
  EXPECT_EQ(Log.GetArquivo(), Fake.ExeDir() + QStringLiteral("LogLib/LogLib.LogLib"));
  EXPECT_EQ(Log.GetTamMaxArquivoBytes(), 104857600);

  // Each setter trims surrounding blanks, so these three calls combine into
  // /var/log/kap/Registro.log.
  Log.SetDiretorio(QStringLiteral("  /var/log/kap  "));
  Log.SetNomeArquivo(QStringLiteral(" Registro.txt "));
  Log.SetExtensaoArquivo(QStringLiteral(" .log "));
  EXPECT_EQ(Log.GetArquivo(), QStringLiteral("/var/log/kap/Registro.log"));
  // A full path is split into the directory with its trailing slash, the name without extension,
  // and the extension with its dot.
  Log.SetArquivo(QStringLiteral(" /tmp/a/b/Nome.ext "));
  EXPECT_EQ(Log.GetDiretorio(), QStringLiteral("/tmp/a/b/"));
  EXPECT_EQ(Log.GetNomeArquivo(), QStringLiteral("Nome"));
  EXPECT_EQ(Log.GetExtensaoArquivo(), QStringLiteral(".ext"));
  // An empty name empties the whole path even though the directory and extension are still set.
  Log.SetNomeArquivo(QString());
  EXPECT_EQ(Log.GetArquivo(), QString());
}

TEST(LogLib, DataAccessLogLivesInDatedFolders) {
  FakePlatformGuard Fake;
  // The factory log lives under LogAcessoDados/<yyyyMM>/<dd>/ in the executable directory and has
  // a 10485760-byte (10 MiB) limit.
  const ILogLibPtr Log = TFactoryLogAcessoDadosLib::CreateLogAcessoDados();
  const QDate Hoje = QDate::currentDate();
  const QString Pasta = Fake.ExeDir() + QStringLiteral("LogAcessoDados/") +
                        Hoje.toString(QStringLiteral("yyyyMM")) + QLatin1Char('/') +
                        Hoje.toString(QStringLiteral("dd")) + QLatin1Char('/');
  EXPECT_EQ(Log->GetArquivo(), Pasta + QStringLiteral("AcessoDadosDao.LogLib"));
  EXPECT_EQ(Log->GetTamMaxArquivoBytes(), 10485760);
  // In the expected lines each Inicio call is preceded by a 60-dash line, and the count given to
  // AddLogParametro, AddLogFimFuncao and the two procedure calls equals the leading spaces of
  // their lines.
  TLogLibHelper::AddLogInicioFuncao(Log, QStringLiteral("TDao.RealizarNovaTentativaConsulta(...): Boolean;"));
  // Both the CR LF and the lone LF inside the message come out as "/", keeping the entry on one
  // line.
  TLogLibHelper::AddLog(Log, QStringLiteral("ComandoSql = select 1\r\nfrom dual\nwhere 1"));
  // The parameter number is written with two digits, so 3 becomes "03".
  TLogLibHelper::AddLogParametro(Log, 3, QStringLiteral("valor"), 2);
  TLogLibHelper::AddLogFimFuncaoBooleana(Log, QStringLiteral("TDao.X"), 4, true);
  TLogLibHelper::AddLogFimFuncao(Log, QStringLiteral("TDao.Y"), 2, QStringLiteral("7"));
  TLogLibHelper::AddLogInicioProcedure(Log, QStringLiteral("P"), 1);
  TLogLibHelper::AddLogFimProcedure(Log, QStringLiteral("P"), 1);
  TLogLibHelper::AddLogInicio(Log, QStringLiteral("I"));
  TLogLibHelper::AddLogFim(Log, QStringLiteral("I"));
  // A count of 5 gives a line of five dashes.
  TLogLibHelper::AddQuebra(Log, 5);
  // The exception block gives the class and the message in upper case, with the line break again
  // turned into "/", between two dashed lines.
  TLogLibHelper::AddLogExcecao(Log, EDAError(2013, QStringLiteral("Lost connection\r\nduring query")));
  // An empty message still writes an entry, which gives the first of the two closing empty
  // strings.
  Log->AddLog(QString(), 0);
  const QString Tracos(60, QLatin1Char('-'));
  EXPECT_EQ(Linhas(Pasta + QStringLiteral("AcessoDadosDao.LogLib")),
            QStringList({Tracos,
                         "Inicio: function TDao.RealizarNovaTentativaConsulta(...): Boolean;",
                         "ComandoSql = select 1/from dual/where 1",
                         QString::fromUtf8("  Parâmetro 03 : valor"),
                         "Retorno: True",
                         "Fim: function TDao.X",
                         "  Retorno: 7",
                         "  Fim: function TDao.Y",
                         Tracos,
                         " Inicio: procedure P",
                         " Fim: procedure P",
                         Tracos,
                         "Inicio: I",
                         "Fim: I",
                         "-----",
                         Tracos,
                         QString::fromUtf8("----------EXCEÇÃO----------"),
                         QString::fromUtf8("CLASSE DE EXCEÇÃO: EDAERROR"),
                         QString::fromUtf8("MENSAGEM DE EXCEÇÃO: LOST CONNECTION/DURING QUERY"),
                         Tracos,
                         "",
                         ""}));
}

TEST(LogLib, FullFileSwitchesToTheNextIndex) {
  FakePlatformGuard Fake;
  TLogLib Log;
  Log.SetArquivo(Fake.Root() + QStringLiteral("logs/Teste.LogLib"));
  Log.SetTamMaxArquivoBytes(100);
  // The 120 characters already exceed the 100-byte limit, yet this entry is written whole into the
  // first file.
  Log.AddLog(QString(120, QLatin1Char('a')), 0); // the first file is now past its limit
  // This call finds the file full: the first file gets a blank line and a notice naming
  // Teste_001.LogLib, and this entry and the next go there.
  Log.AddLog(QStringLiteral("segunda"), 0);
  Log.AddLog(QStringLiteral("terceira"), 0);
  const QString Primeiro = Fake.Root() + QStringLiteral("logs/Teste.LogLib");
  const QString Segundo = Fake.Root() + QStringLiteral("logs/Teste_001.LogLib");
  EXPECT_EQ(Log.GetArquivo(), Segundo);
  EXPECT_EQ(Linhas(Primeiro), QStringList({QString(120, QLatin1Char('a')), "",
                                           "O log foi alterado para o arquivo " + Segundo, ""}));
  EXPECT_EQ(Linhas(Segundo), QStringList({"segunda", "terceira", ""}));

  Log.SetNomeArquivo(QStringLiteral("Teste")); // back to the unnumbered (full) file ...
  // The unnumbered file is still full, so the entry goes to Teste_001.LogLib again, after segunda
  // and terceira.
  Log.AddLog(QStringLiteral("quarta"), 0);     // ... which at once moves on again
  EXPECT_EQ(Log.GetArquivo(), Segundo);
  EXPECT_EQ(Linhas(Segundo).at(2), QStringLiteral("quarta"));
}

TEST(LogLib, NewNameResetsTheIndex) {
  FakePlatformGuard Fake;
  TLogLib Log;
  Log.SetArquivo(Fake.Root() + QStringLiteral("Um.LogLib"));
  Log.SetTamMaxArquivoBytes(10);
  Log.AddLog(QStringLiteral("texto longo o bastante"), 0);
  Log.AddLog(QStringLiteral("x"), 0);
  EXPECT_TRUE(Log.GetArquivo().endsWith(QStringLiteral("Um_001.LogLib")));
  // A new name drops the index: the path becomes Dois.LogLib, not Dois_001.LogLib.
  Log.SetNomeArquivo(QStringLiteral("Dois"));
  EXPECT_EQ(Log.GetArquivo(), Fake.Root() + QStringLiteral("Dois.LogLib"));
  Log.AddLog(QStringLiteral("y"), 0);
  // Once y is logged, the last line of Um_001.LogLib before the closing empty piece is the notice
  // naming Dois.LogLib.
  EXPECT_EQ(Linhas(Fake.Root() + QStringLiteral("Um_001.LogLib")).last(2).first(),
            "O log foi alterado para o arquivo " + Fake.Root() + QStringLiteral("Dois.LogLib"));
}

TEST(LogLib, NeverRaises) {
  FakePlatformGuard Fake;
  // A plain file named arquivo makes the folder arquivo/sub impossible to create.
  QFile Bloqueio(Fake.Root() + QStringLiteral("arquivo"));
  ASSERT_TRUE(Bloqueio.open(QIODevice::WriteOnly));
  Bloqueio.close();
  auto Log = TLogLib::New();
  Log->SetDiretorio(Fake.Root() + QStringLiteral("arquivo/sub")); // cannot be created
  EXPECT_NO_THROW(Log->AddLog(QStringLiteral("perdida"), 0));
  EXPECT_FALSE(QFile::exists(Fake.Root() + QStringLiteral("arquivo/sub")));
  // The helpers take a null log without throwing, both for plain entries and for exceptions.
  EXPECT_NO_THROW(TLogLibHelper::AddLog(nullptr, QStringLiteral("sem log")));
  EXPECT_NO_THROW(TLogLibHelper::AddLogExcecao(nullptr, EAbort()));
}

} // namespace
