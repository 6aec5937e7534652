// The password of the day: the typed (enciphered) form is accepted on its date only.
#include "Formatos/Crypt.h"
#include "Lib/ULoginConfigSistemaHelper.h"

#include <gtest/gtest.h>

namespace {

using Helper = TLoginConfigSistemaHelper;

// A 14-digit tax number; the password depends only on its digits, as the punctuated cases show.
const QString CNPJ = QStringLiteral("12345678000195");
const QDate Dia(2024, 3, 15);

// The given date at 14:30, a moment well inside the day.
QDateTime Meio(const QDate &Data) { return QDateTime(Data, QTime(14, 30)); }

// Enciphers a plain password with the key of the day, giving the typed form that IsSenhaDoDia
// accepts.
QString Cifrar(const QString &Plana) { return Crypt(QStringLiteral("E"), Plana, ChaveSenhaDoDia()); }

TEST(SenhaDoDia, PlainPasswordHasTenCharactersWithTheFillerInSeventhPlace) {
  const QString Plana = Helper::GetSenhaDoDia(CNPJ, Meio(Dia));
  // Ten characters, all digits, with the seventh equal to the single character GetValorRandomico
  // returns.
  ASSERT_EQ(Plana.size(), 10);
  EXPECT_EQ(Plana.at(6), Helper::GetValorRandomico().at(0));
  for (const QChar C : Plana)
    EXPECT_TRUE(C.isDigit()) << Plana.toStdString();
  // A blank tax number gives no password.
  EXPECT_TRUE(Helper::GetSenhaDoDia(QStringLiteral("  "), Meio(Dia)).isEmpty());
}

TEST(SenhaDoDia, TypedFormIsAcceptedOnItsDateOnly) {
  for (int Vez = 0; Vez < 20; ++Vez) { // a fresh random start byte each time
    const QString Digitada = Helper::GerarSenhaDigitada(CNPJ, Dia);
    // The typed form of a ten-character password is 22 characters long.
    ASSERT_EQ(Digitada.size(), 22);
    EXPECT_TRUE(Helper::IsSenhaDoDia(CNPJ, Meio(Dia), Digitada)) << Digitada.toStdString();
    // Midnight and the last second of the day both count as that date, so only the date of the
    // moment matters.
    EXPECT_TRUE(Helper::IsSenhaDoDia(CNPJ, QDateTime(Dia, QTime(0, 0)), Digitada));
    EXPECT_TRUE(Helper::IsSenhaDoDia(CNPJ, QDateTime(Dia, QTime(23, 59, 59)), Digitada));
    EXPECT_FALSE(Helper::IsSenhaDoDia(CNPJ, Meio(Dia.addDays(-1)), Digitada));
    EXPECT_FALSE(Helper::IsSenhaDoDia(CNPJ, Meio(Dia.addDays(1)), Digitada));
  }
}

// Runs over 2023 and the leap year 2024, 731 dates in all, so month and year changes and 29
// February are covered.
TEST(SenhaDoDia, EveryDayOfAYearDiffersFromItsNeighbours) {
  for (QDate D(2023, 1, 1); D < QDate(2025, 1, 1); D = D.addDays(1)) {
    const QString Digitada = Helper::GerarSenhaDigitada(CNPJ, D);
    EXPECT_TRUE(Helper::IsSenhaDoDia(CNPJ, Meio(D), Digitada)) << D.toString().toStdString();
    EXPECT_FALSE(Helper::IsSenhaDoDia(CNPJ, Meio(D.addDays(-1)), Digitada)) << D.toString().toStdString();
    EXPECT_FALSE(Helper::IsSenhaDoDia(CNPJ, Meio(D.addDays(1)), Digitada)) << D.toString().toStdString();
  }
}

TEST(SenhaDoDia, TypedFormsThatAreAcceptedOrRefused) {
  const QString Plana = Helper::GetSenhaDoDia(CNPJ, Meio(Dia));
  const QString Digitada = Cifrar(Plana);
  QString SetimoTrocado = Plana;
  // A 9 becomes 0 and any other digit becomes 9, so each copy always differs from the password in
  // that one place.
  SetimoTrocado[6] = SetimoTrocado.at(6) == QLatin1Char('9') ? QLatin1Char('0') : QLatin1Char('9');
  QString OitavoTrocado = Plana;
  OitavoTrocado[7] = OitavoTrocado.at(7) == QLatin1Char('9') ? QLatin1Char('0') : QLatin1Char('9');
  const struct {
    const char *Caso;
    QString CNPJ;
    QString Digitado;
    bool Aceita;
  } Casos[] = {
      {"upper-case hex", CNPJ, Digitada.toUpper(), true},
      {"lower-case hex", CNPJ, Digitada.toLower(), true},
      {"blanks around", CNPJ, QStringLiteral("  ") + Digitada + QStringLiteral(" "), true},
      {"seventh character differs", CNPJ, Cifrar(SetimoTrocado), true},
      {"extra characters after the tenth", CNPJ, Cifrar(Plana + QStringLiteral("XYZ")), true},
      {"eighth character differs", CNPJ, Cifrar(OitavoTrocado), false},
      {"punctuated tax number", QStringLiteral("12.345.678/0001-95"), Digitada, true},
      {"other tax number", QStringLiteral("98765432000110"), Digitada, false},
      {"blank tax number", QStringLiteral("   "), Digitada, false},
      {"empty tax number", QString(), Digitada, false},
      {"plain password", CNPJ, Plana, false},
      {"blank typed text", CNPJ, QStringLiteral("   "), false},
      {"not hexadecimal", CNPJ, QStringLiteral("ZZ") + Digitada.mid(2), false},
      {"too short", CNPJ, Digitada.left(2), false},
      {"cut short", CNPJ, Digitada.left(12), false},
      {"other key", CNPJ, Crypt(QStringLiteral("E"), Plana, ChaveSenhas()), false},
  };
  // Taken together, the cases show that hex case and surrounding blanks do not matter, punctuation
  // in the tax number is dropped, and changes to the seventh character or past the tenth go
  // unnoticed, matching the part GetSenhaFinal keeps.
  for (const auto &C : Casos)
    EXPECT_EQ(Helper::IsSenhaDoDia(C.CNPJ, Meio(Dia), C.Digitado), C.Aceita) << C.Caso;
}

TEST(SenhaDoDia, PunctuatedTaxNumberGivesTheSamePasswordAsItsDigits) {
  EXPECT_EQ(Helper::GetSenhaDoDia(QStringLiteral("12.345.678/0001-95"), Meio(Dia)),
            Helper::GetSenhaDoDia(CNPJ, Meio(Dia)));
}

TEST(SenhaDoDia, ShortTaxNumberGivesAShorterPasswordThatStillWorks) {
  const QString Curto = QStringLiteral("1234");
  const QString Plana = Helper::GetSenhaDoDia(Curto, Meio(Dia));
  // Four digits give a plain password shorter than ten characters, yet its typed form is still
  // accepted.
  EXPECT_LT(Plana.size(), 10);
  EXPECT_TRUE(Helper::IsSenhaDoDia(Curto, Meio(Dia), Helper::GerarSenhaDigitada(Curto, Dia)));
}

TEST(SenhaDoDia, Helpers) {
  // Only digits are kept; with none the result is empty.
  EXPECT_EQ(Helper::SoNumero(QStringLiteral("a1.2/3-4 5")), QStringLiteral("12345"));
  EXPECT_EQ(Helper::SoNumero(QStringLiteral("abc")), QString());
  // The first ten characters are kept without the seventh, so 0123456789ABC becomes 012345789,
  // while four characters stay as they are.
  EXPECT_EQ(Helper::GetSenhaFinal(QStringLiteral("0123456789ABC")), QStringLiteral("012345789"));
  EXPECT_EQ(Helper::GetSenhaFinal(QStringLiteral("0123")), QStringLiteral("0123"));
  EXPECT_EQ(Helper::GetValorRandomico().size(), 1);
  // A blank tax number gives no typed form either.
  EXPECT_TRUE(Helper::GerarSenhaDigitada(QStringLiteral(" "), Dia).isEmpty());
  const QString Texto = QStringLiteral("abc");
  // Deciphering with D and the same key restores text enciphered with E.
  EXPECT_EQ(Helper::Crypt(QStringLiteral("D"), Helper::Crypt(QStringLiteral("E"), Texto, QStringLiteral("K")),
                          QStringLiteral("K")),
            Texto);
}

} // namespace
