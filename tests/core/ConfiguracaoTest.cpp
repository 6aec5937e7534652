/*
 * Tests how TConfiguracao reads settings from tags in the raw command line that the fake platform
 * supplies. Value tags have the form <Name>text</Name>, switches are bare <Name>, and the database
 * password arrives ciphered. AllParameters strips the quoted program path from the line, and
 * ArgumentosForaDasTags drops what the tag readers take. The line is read once and kept until
 * ResetCache, and DefinirDatabaseSenha overrides the password tag until then.
 */
#include "Helper/Configuracao.h"
#include "Formatos/Crypt.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <QList>
#include <thread>

namespace {

// One row: the raw argument text, the tag to read, the default passed in, and the expected result.
struct TCasoTag {
  std::string Argumentos;
  QString Tag;
  QString Padrao;
  QString Esperado;
};

// Tag names match in any case at both ends. Empty content gives empty text, not the default, while
// an unclosed tag gives the default. The first of repeated tags wins, and content is kept
// verbatim, newlines, spaces and accents included, even amid other text.
TEST(Configuracao, ReadsTags) {
  const TCasoTag Casos[] = {
      {"", "DatabaseUsuario", "root", "root"},
      {"<databaseusuario>joao</DATABASEUSUARIO>", "DatabaseUsuario", "root", "joao"},
      {"<DatabaseUsuario></DatabaseUsuario>", "DatabaseUsuario", "root", ""},
      {"<DatabaseUsuario>joao", "DatabaseUsuario", "root", "root"},
      {"<DatabaseUsuario>a</DatabaseUsuario><DatabaseUsuario>b</DatabaseUsuario>", "DatabaseUsuario", "root",
       "a"},
      {"<DatabaseUsuario>linha\num</DatabaseUsuario>", "DatabaseUsuario", "root", "linha\num"},
      {"x<Log><FaixaIP>127.0.0.1-127.0.0.9</FaixaIP>y", "FaixaIP", "", "127.0.0.1-127.0.0.9"},
      {"<DesktopUsuario>/home/ana/Área de Trabalho/</DesktopUsuario><Log>", "DesktopUsuario", "",
       "/home/ana/Área de Trabalho/"},
  };
  for (const TCasoTag &Caso : Casos) {
    FakePlatformGuard Fake;
    Fake->SetArguments(Caso.Argumentos);
    EXPECT_EQ(TConfiguracao::GetResultStringParam(Caso.Tag, Caso.Padrao), Caso.Esperado) << Caso.Argumentos;
  }
}

// Unlike assigning RawLine in ReadsTheRawLineOnce, SetArguments on the same guard changes the
// results without a ResetCache call.
TEST(Configuracao, NamedAccessorsAndDefaults) {
  FakePlatformGuard Fake;
  EXPECT_EQ(TConfiguracao::DesktopUsuario(), QString());
  EXPECT_EQ(TConfiguracao::DatabaseUsuario(), QStringLiteral("root"));
  EXPECT_EQ(TConfiguracao::DatabaseSenha(), SenhaPadrao());
  EXPECT_EQ(TConfiguracao::FaixaIP(), QString());
  EXPECT_FALSE(TConfiguracao::Logger());
  EXPECT_FALSE(TConfiguracao::NoNetworkIPRange());

  Fake->SetArguments("<DesktopUsuario>/d/</DesktopUsuario> <DatabaseUsuario>kap</DatabaseUsuario> "
                     "<FaixaIP>10.0.0.0/24</FaixaIP>");
  EXPECT_EQ(TConfiguracao::DesktopUsuario(), QStringLiteral("/d/"));
  EXPECT_EQ(TConfiguracao::DatabaseUsuario(), QStringLiteral("kap"));
  EXPECT_EQ(TConfiguracao::FaixaIP(), QStringLiteral("10.0.0.0/24"));
}

// Empty, non-hex or too-short tag content falls back to SenhaPadrao() and reports undecipherable.
// No tag, or an unterminated one, also gives the default but counts as decipherable, because
// nothing was given to decipher.
TEST(Configuracao, DatabaseSenhaDeciphersOrFallsBack) {
  const QString Outra = QStringLiteral("outra senha ç");
  const struct {
    std::string Argumentos;
    QString Esperado;
    bool Decifravel; // what the programs that refuse an undecipherable tag are told
  } Casos[] = {
      {"<DatabaseSenha>" + Crypt("E", Outra, ChaveSenhas()).toStdString() + "</DatabaseSenha>", Outra, true},
      {"<DatabaseSenha></DatabaseSenha>", SenhaPadrao(), false},
      {"<DatabaseSenha>00ZZ</DatabaseSenha>", SenhaPadrao(), false},
      {"<DatabaseSenha>0</DatabaseSenha>", SenhaPadrao(), false},
      {"<databasesenha>1</DATABASESENHA>", SenhaPadrao(), false},
      {"", SenhaPadrao(), true},
      {"<DatabaseSenha>00ZZ", SenhaPadrao(), true}, // unterminated: no tag at all
  };
  for (const auto &Caso : Casos) {
    FakePlatformGuard Fake;
    Fake->SetArguments(Caso.Argumentos);
    EXPECT_EQ(TConfiguracao::DatabaseSenha(), Caso.Esperado) << Caso.Argumentos;
    EXPECT_EQ(TConfiguracao::DatabaseSenhaDecifravel(), Caso.Decifravel) << Caso.Argumentos;
  }
}

// A defined password wins over the tag, even when empty, until ResetCache drops it and the tag is
// read again.
TEST(Configuracao, AGivenDatabasePasswordTakesThePlaceOfTheTag) {
  FakePlatformGuard Fake;
  Fake->SetArguments("<DatabaseSenha>" + Crypt("E", "da tag", ChaveSenhas()).toStdString() +
                     "</DatabaseSenha>");
  EXPECT_EQ(TConfiguracao::DatabaseSenha(), QStringLiteral("da tag"));
  TConfiguracao::DefinirDatabaseSenha(QStringLiteral("da entrada"));
  EXPECT_EQ(TConfiguracao::DatabaseSenha(), QStringLiteral("da entrada"));
  TConfiguracao::DefinirDatabaseSenha(QString());
  EXPECT_EQ(TConfiguracao::DatabaseSenha(), QString()) << "an empty password is a password";
  TConfiguracao::ResetCache();
  EXPECT_EQ(TConfiguracao::DatabaseSenha(), QStringLiteral("da tag"));
}

// A switch counts only as exactly <Name>, in any case, even inside other text; <Log/> and <Log >
// do not count.
TEST(Configuracao, SwitchesInAnyLetterCase) {
  const struct {
    std::string Argumentos;
    bool Log;
    bool NoNetwork;
  } Casos[] = {
      {"<Log>", true, false},   {"<log>", true, false},   {"<LOG><nonetworkiprange>", true, true},
      {"<Log/>", false, false}, {"<Log >", false, false}, {"abc<NoNetworkIPRange>def", false, true},
  };
  for (const auto &Caso : Casos) {
    FakePlatformGuard Fake;
    Fake->SetArguments(Caso.Argumentos);
    EXPECT_EQ(TConfiguracao::Logger(), Caso.Log) << Caso.Argumentos;
    EXPECT_EQ(TConfiguracao::NoNetworkIPRange(), Caso.NoNetwork) << Caso.Argumentos;
  }
}

// Every quoted occurrence of the program path is removed, matched in any case and anywhere in the
// line, and the result is trimmed at its ends. An unquoted path stays. ResetCache is needed after
// each RawLine because the line is kept.
TEST(Configuracao, AllParametersDropsTheQuotedProgramPath) {
  FakePlatformGuard Fake;
  Fake->ExePath = "/opt/Kap/Assistente";
  const struct {
    std::string Linha;
    QString Esperado;
  } Casos[] = {
      {"\"/opt/Kap/Assistente\"", ""},
      {"\"/opt/Kap/Assistente\" <Log>", "<Log>"},
      {"\"/OPT/kap/ASSISTENTE\"  <Log> <NoNetworkIPRange> ", "<Log> <NoNetworkIPRange>"},
      {"<Log>\"/opt/Kap/Assistente\"x\"/opt/Kap/Assistente\"", "<Log>x"},
      {"/opt/Kap/Assistente <Log>", "/opt/Kap/Assistente <Log>"},
  };
  for (const auto &Caso : Casos) {
    Fake->RawLine = Caso.Linha;
    TConfiguracao::ResetCache();
    EXPECT_EQ(TConfiguracao::AllParameters(), Caso.Esperado) << Caso.Linha;
  }
}

// What the command-line programs keep as options once the tags are read: exactly the
// arguments that no tag reader takes.
TEST(Configuracao, ArgumentsOutsideTheTags) {
  // A value pair may span several arguments, empty ones included, and its closing tag matches in
  // any case. The arguments that remain keep their order.
  const struct {
    QStringList Argumentos;
    QStringList Resto;
  } Casos[] = {
      {{}, {}},
      {{"buscar", "--json"}, {"buscar", "--json"}},
      {{"buscar", "<Log>", "--json"}, {"buscar", "--json"}},
      {{"<log>", "buscar", "<NONETWORKIPRANGE>", "<Log>"}, {"buscar"}},
      {{"buscar", "<FaixaIP>10.0.0.0/24</FaixaIP>", "--json"}, {"buscar", "--json"}},
      {{"buscar", "<FaixaIP>", "10.0.0.0/24", "</faixaip>", "--json"}, {"buscar", "--json"}},
      {{"<DesktopUsuario>/home/a/Área", "de", "Trabalho/</DesktopUsuario>", "x"}, {"x"}},
      {{"<DatabaseUsuario>", "", "</DatabaseUsuario>", "x"}, {"x"}},
      // Unknown or unclosed tags are read by nobody: they stay, and so does all after them.
      {{"buscar", "<Foo>", "--faixa", "ruim"}, {"buscar", "<Foo>", "--faixa", "ruim"}},
      {{"buscar", "<FaixaIP>", "--faixa", "ruim"}, {"buscar", "<FaixaIP>", "--faixa", "ruim"}},
      {{"<Log/>", "<Log", ">"}, {"<Log/>", "<Log", ">"}},
      // A pair the reader takes takes all between its tags, options included.
      {{"<FaixaIP>", "--json", "</FaixaIP>", "--faixa", "x"}, {"--faixa", "x"}},
      // An argument only partly inside a tag is not tag text.
      {{"--local=/tmp/<Log>"}, {"--local=/tmp/<Log>"}},
      {{"a<FaixaIP>1</FaixaIP>"}, {"a<FaixaIP>1</FaixaIP>"}},
  };
  for (const auto &Caso : Casos) {
    EXPECT_EQ(TConfiguracao::ArgumentosForaDasTags(Caso.Argumentos), Caso.Resto)
        << Caso.Argumentos.join(QLatin1Char('|')).toStdString();
  }
}

// Eight concurrent first reads all see the same value. A later change to RawLine is seen only
// after ResetCache.
TEST(Configuracao, ReadsTheRawLineOnce) {
  FakePlatformGuard Fake;
  Fake->SetArguments("<DatabaseUsuario>primeiro</DatabaseUsuario>");
  QList<QString> Lidos(8);
  std::vector<std::thread> Threads;
  for (int I = 0; I < 8; ++I)
    Threads.emplace_back([&Lidos, I] { Lidos[I] = TConfiguracao::DatabaseUsuario(); });
  for (std::thread &T : Threads)
    T.join();
  for (const QString &Lido : Lidos)
    EXPECT_EQ(Lido, QStringLiteral("primeiro"));

  Fake->RawLine = "\"x\" <DatabaseUsuario>segundo</DatabaseUsuario>";
  EXPECT_EQ(TConfiguracao::DatabaseUsuario(), QStringLiteral("primeiro"));
  TConfiguracao::ResetCache();
  EXPECT_EQ(TConfiguracao::DatabaseUsuario(), QStringLiteral("segundo"));
}

} // namespace
