// The names a package may give its files in the terminal folder, as the Windows
// programs there see them: the staging suffix, the updater's own files, reserved names,
// names Windows cannot hold, and names Windows takes for one another.
#include "Engine/NomesPacote.h"
#include "ArquivoSeguro.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

using TTipo = TNomesPacote::TAdmissao::TTipo;

// "Camão/á.txt" composed (NFC) and decomposed (NFD): the same text on the screen.
const QString Composto = QStringLiteral("Cam\u00e3o/\u00e1.txt");
// The same text as Composto, with each accent written as a separate combining mark (U+0303,
// U+0301) after its base letter. The code units differ from Composto, but both must give one key
// and claim one name.
const QString Decomposto = QStringLiteral("Cama\u0303o/a\u0301.txt");

// Splits a path on '/' and drops empty segments, so "Sub/a.txt" gives {"Sub", "a.txt"} and doubled
// or leading slashes add no empty part. Admitir takes paths in this form.
QStringList Partes(const QString &Caminho) { return Caminho.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

} // namespace

// NomeDePreparo followed by NomeArmazenado must give back exactly the name it started with. Only
// what NomeDePreparo itself appended is taken off, and lookalike suffixes are left as part of the
// name.
TEST(NomesPacote, OnlyTheOneStagingSuffixComesOff) {
  // In each pair both names are equal, because the round trip must lose nothing. This holds even
  // for names that already contain or end in something like the staging suffix, in either case.
  const QList<std::pair<QString, QString>> Casos = {
      {"a.tmp.b", "a.tmp.b"}, {"x.tmp", "x.tmp"}, {"a.TMP", "a.TMP"}, {"Programas.zip", "Programas.zip"}};
  for (const auto &[Armazenado, Instalado] : Casos) {
    EXPECT_EQ(TNomesPacote::NomeArmazenado(TNomesPacote::NomeDePreparo(Armazenado)), Instalado)
        << Armazenado.toStdString();
  }
  // Names NomeDePreparo could not have produced give an empty QString. The letter case must match
  // ("x.TMP"), the suffix must be at the very end ("x.tmp.b"), and a bare ".tmp" does not count.
  for (const char *SemSufixo : {"x", ".tmp", "x.TMP", "x.tmp.b"})
    EXPECT_EQ(TNomesPacote::NomeArmazenado(SemSufixo), QString()) << SemSufixo;
}

TEST(NomesPacote, OnlyNamesEndingInUpdAreTheUpdatersOwn) {
  const QList<std::pair<const char *, bool>> Casos = {{"version.upd", true},    {"x.UPD", true},
                                                      {"notas.upd.txt", false}, {"x.update.dll", false},
                                                      {"upd", false},           {"a.upd ", false}};
  for (const auto &[Nome, Controle] : Casos)
    EXPECT_EQ(TNomesPacote::ControleDaAtualizacao(Nome), Controle) << Nome;
}

TEST(NomesPacote, ReservedNamesAreWhatTheRunWritesOrWhereItWrites) {
  // A real temporary name, so the check below is tested against whatever form
  // Platform::NomeTemporario produces, not a hand-written copy.
  const QString Temporario = QString::fromStdString(Platform::NomeTemporario("a.exe"));
  // The fixed names (version.upd, the configuration files, UpdateTemp) are reserved only as the
  // first part, in any letter case, and also when more parts follow, as a folder. Under "sub" they
  // are free. Temporary names are reserved at any depth, and an empty path is not reserved.
  const QList<std::pair<QStringList, bool>> Casos = {
      {{"version.upd"}, true},
      {{"VERSION.UPD"}, true},
      {{"Connection.Conf"}, true},
      {{"sistema_kap.ini"}, true},
      {{"conf_vemar.ini"}, true},
      {{"version.upd", "x.txt"}, true}, // a folder where the run writes its file
      {{"UpdateTemp"}, true},
      {{"updatetemp", "a.exe"}, true},
      {{"sub", Temporario}, true},
      {{Temporario}, true},
      {{"sub", "version.upd"}, false},
      {{"sub", "UpdateTemp"}, false},
      {{"version.upd.bak"}, false},
      {{"a.exe"}, false},
      {{}, false}};
  for (const auto &[Caminho, Reservado] : Casos)
    EXPECT_EQ(TNomesPacote::Reservado(Caminho), Reservado) << Caminho.join('/').toStdString();
}

// ProblemaNoWindows returns an empty QString for a usable name, otherwise a message. Device names
// match in any letter case, with any extension, with a space before the extension, and with COM0
// or a superscript digit. "COM10", "CONSOLE", "NULL" and names with anything before the device
// name do not match.
TEST(NomesPacote, NamesWindowsCannotHoldSayWhy) {
  const QList<std::pair<QString, const char *>> Casos = {{"CON", "dispositivo"},
                                                         {"con", "dispositivo"},
                                                         {"NUL", "dispositivo"},
                                                         {"PRN.txt", "dispositivo"},
                                                         {"aux.tar.gz", "dispositivo"},
                                                         {"COM1", "dispositivo"},
                                                         {"COM0", "dispositivo"},
                                                         {"LPT1.dll", "dispositivo"},
                                                         {"lpt9.x", "dispositivo"},
                                                         {"NUL.txt", "dispositivo"},
                                                         {"CON .txt", "dispositivo"},
                                                         {QStringLiteral("COM\u00b9"), "dispositivo"},
                                                         {"CONIN$", "dispositivo"},
                                                         {"a.", "ponto ou espaço"},
                                                         {"a ", "ponto ou espaço"},
                                                         {"...", "ponto ou espaço"},
                                                         {"NUL.", "ponto ou espaço"},
                                                         {"a?b", "\"?\""},
                                                         {"a<b", "\"<\""},
                                                         {"a>b", "\">\""},
                                                         {"a|b", "\"|\""},
                                                         {"a\"b", "\"\"\""},
                                                         {"a*b", "\"*\""},
                                                         {"a:b", "\":\""},
                                                         {"a\tb", "controle"},
                                                         {QString(QChar(0x1f)), "controle"},
                                                         {QString(QChar(0xd800)) + "a", "Unicode"},
                                                         {"COM", nullptr},
                                                         {"COM10", nullptr},
                                                         {"LPT", nullptr},
                                                         {"CONSOLE.exe", nullptr},
                                                         {"NULL.txt", nullptr},
                                                         {"xCON", nullptr},
                                                         {".NUL", nullptr},
                                                         {" CON", nullptr},
                                                         {"a b.txt", nullptr},
                                                         {".oculto", nullptr},
                                                         {QStringLiteral("Camão.txt"), nullptr},
                                                         {QStringLiteral("日本語.txt"), nullptr}};
  // A null Motivo means the name must pass with no message. Otherwise the message only has to
  // contain that fragment, so the wording around it may change without breaking these cases.
  for (const auto &[Nome, Motivo] : Casos) {
    const QString Problema = TNomesPacote::ProblemaNoWindows(Nome);
    if (Motivo == nullptr) {
      EXPECT_EQ(Problema, QString()) << Nome.toStdString();
    } else {
      EXPECT_TRUE(Problema.contains(QString::fromUtf8(Motivo)))
          << Nome.toStdString() << ": " << Problema.toStdString();
    }
  }
  // The one message pinned word for word: it names the device without its extension ("LPT1" for
  // "LPT1.dll").
  EXPECT_EQ(TNomesPacote::ProblemaNoWindows("LPT1.dll"),
            QStringLiteral("o Windows reserva o nome \"LPT1\" a um dispositivo, com qualquer extensão, e "
                           "nenhum programa abriria esse arquivo"));
}

// Two names clash exactly when their Chave values are equal. NFC and NFD spellings match, and
// letter case folds one character to one (σ and Σ match, ß and SS do not). A trailing space and a
// fullwidth letter make a different name.
TEST(NomesPacote, NamesAreTheSameAsWindowsAndWineCompareThem) {
  const QList<std::tuple<QString, QString, bool>> Casos = {
      {"Caixa.exe", "CAIXA.EXE", true},
      {"caixa.exe", "Caixa.exe", true},
      {Composto, Decomposto, true},
      {QStringLiteral("Ação"), QStringLiteral("AÇÃO"), true},
      {QStringLiteral("\u03c3"), QStringLiteral("\u03a3"), true}, // σ Σ
      {QStringLiteral("straße"), QStringLiteral("STRASSE"), false},
      {"a.exe", "a.exe ", false},
      {"a.exe", "b.exe", false},
      {QStringLiteral("Ａ"), "A", false}, // fullwidth: another letter, also for Windows
  };
  for (const auto &[A, B, Iguais] : Casos)
    EXPECT_EQ(TNomesPacote::Chave(A) == TNomesPacote::Chave(B), Iguais)
        << A.toStdString() << " " << B.toStdString();
}

// Each case brings its paths in order to one set of names; every step says what comes
// of it.
TEST(NomesPacote, TheFirstOneKeepsANameAndFoldersAreShared) {
  // One call to Admitir and what it must return. The fields after Tipo are checked only for the
  // kinds noted beside them.
  struct Passo {
    QString Caminho;
    bool Pasta = false;
    // An empty origin is kept as given and reported back as the holder's origin, as in the
    // letter-case case below.
    QString Origem = QStringLiteral("A.zip");
    TTipo Tipo = TTipo::Admitido;
    QString Resultado{}; // Admitido: the path it goes in as; Repetido: who keeps the name
    QString Primeiro{};  // Repetido: the origin of who keeps the name
    // Whether the holder of the name is a folder; checked only for Repetido.
    bool PrimeiroPasta = false;
  };
  struct Caso {
    const char *Nome;
    QList<Passo> Passos;
  };
  // In "a folder under its first spelling", a later path through "sub" is rewritten to
  // "Sub/b.txt". Admitting the folder "SUB" again succeeds because folders are shared, but
  // "sub/A.TXT" clashes with "Sub/a.txt". Device names are refused at any level of the path.
  const QList<Caso> Casos = {{"NFC and NFD spellings",
                              {{Composto, false, "A.zip", TTipo::Admitido, Composto},
                               {Decomposto, false, "B.zip", TTipo::Repetido, Composto, "A.zip"}}},
                             {"two files of one name in one archive",
                              {{"dup.exe", false, "A.zip", TTipo::Admitido, "dup.exe"},
                               {"dup.exe", false, "A.zip", TTipo::Repetido, "dup.exe", "A.zip"}}},
                             {"letter case, a file of the package first",
                              {{"Caixa.exe", false, "", TTipo::Admitido, "Caixa.exe"},
                               {"CAIXA.EXE", false, "A.zip", TTipo::Repetido, "Caixa.exe", ""}}},
                             {"a folder under its first spelling",
                              {{"Sub/a.txt", false, "A.zip", TTipo::Admitido, "Sub/a.txt"},
                               {"sub/b.txt", false, "B.zip", TTipo::Admitido, "Sub/b.txt"},
                               {"SUB", true, "B.zip", TTipo::Admitido, "Sub"},
                               {"sub/A.TXT", false, "B.zip", TTipo::Repetido, "Sub/a.txt", "A.zip"}}},
                             {"a file where a folder is",
                              {{"Sub/a.txt", false, "A.zip", TTipo::Admitido, "Sub/a.txt"},
                               {"sub", false, "B.zip", TTipo::Repetido, "Sub", "A.zip", true}}},
                             {"a folder where a file is",
                              {{"a.exe", false, "", TTipo::Admitido, "a.exe"},
                               {"A.EXE/x.txt", false, "A.zip", TTipo::Repetido, "a.exe", ""},
                               {"a.exe", true, "A.zip", TTipo::Repetido, "a.exe", ""}}},
                             {"device names, also in a folder",
                              {{"CON", false, "A.zip", TTipo::InvalidoNoWindows},
                               {"sub/NUL.txt", false, "A.zip", TTipo::InvalidoNoWindows},
                               {"LPT1.dll/x", false, "A.zip", TTipo::InvalidoNoWindows},
                               {"sub/x.txt", false, "A.zip", TTipo::Admitido, "sub/x.txt"}}},
                             {"reserved names take nothing",
                              {{"version.upd", false, "A.zip", TTipo::Reservado},
                               {"VERSION.UPD", false, "B.zip", TTipo::Reservado}}}};
  // A fresh TNomesPacote for each case, so names taken in one case never reach the next.
  for (const Caso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    TNomesPacote Nomes;
    for (const Passo &P : C.Passos) {
      SCOPED_TRACE(P.Caminho.toStdString());
      const TNomesPacote::TAdmissao A = Nomes.Admitir(Partes(P.Caminho), P.Pasta, P.Origem);
      // ASSERT ends the case at the first wrong kind, since the remaining checks would compare
      // against the wrong fields. Motivo is printed to show why.
      ASSERT_EQ(A.Tipo, P.Tipo) << A.Motivo.toStdString();
      if (P.Tipo == TTipo::Admitido) {
        // For Admitido, the parts come back with folders respelled as first admitted, so this
        // compares the respelled path.
        EXPECT_EQ(A.Partes.join('/'), P.Resultado);
      } else if (P.Tipo == TTipo::Repetido) {
        // TOcupante is compared whole: the holder's path as first spelled, its origin, and whether
        // it is a folder.
        EXPECT_EQ(A.Primeiro, (TNomesPacote::TOcupante{P.Resultado, P.Primeiro, P.PrimeiroPasta}));
      } else if (P.Tipo == TTipo::InvalidoNoWindows) {
        // Only checks that some reason is given; the wording itself is covered by
        // NamesWindowsCannotHoldSayWhy.
        EXPECT_FALSE(A.Motivo.isEmpty());
      }
    }
  }
}

// A file that was not installed after all gives its name back; a folder stays taken.
TEST(NomesPacote, ANameGivenBackIsFreeAgain) {
  TNomesPacote Nomes;
  ASSERT_EQ(Nomes.Admitir({"Sub", "x.dll"}, false, "A.zip").Tipo, TTipo::Admitido);
  // Releasing the file frees its name, so a differently spelled path can take it next.
  Nomes.Soltar({"Sub", "x.dll"});
  const TNomesPacote::TAdmissao A = Nomes.Admitir({"SUB", "X.DLL"}, false, "B.zip");
  EXPECT_EQ(A.Tipo, TTipo::Admitido);
  // The folder keeps its first spelling "Sub", while the released file name takes the new spelling
  // "X.DLL".
  EXPECT_EQ(A.Partes, QStringList({"Sub", "X.DLL"}));
  // Soltar leaves a folder taken, so a file named "sub" afterwards still clashes with it.
  Nomes.Soltar({"Sub"}); // a folder: kept
  EXPECT_EQ(Nomes.Admitir({"sub"}, false, "C.zip").Tipo, TTipo::Repetido);
}
