/*
 * Tests Crypt, the keyed cipher whose action "E" turns text into uppercase hex after a two-digit
 * start value that changes from call to call, and whose action "D" turns that hex back into text.
 * It also tests the checks ChaveCryptValida, CryptReversivel and TextoCifradoValido. The tests pin
 * round trips for every code from 1 to 254 under the built-in keys, the stored cipher of the
 * default password, how short, odd-length and non-hex input is handled, and the empty result for
 * any other action.
 */
#include "Formatos/Crypt.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {
const QString E = QStringLiteral("E");
const QString D = QStringLiteral("D");

TEST(Crypt, EveryCodeFrom1To254RoundTrips) {
  // Besides the three built-in keys, a one-character key of code 0xFE, the highest code the
  // round-trip loop covers.
  const QStringList Chaves = {ChaveSenhas(), ChaveConfVenda(), ChaveSenhaDoDia(), QStringLiteral("\xFE")};
  QString Todos;
  // Codes 0 and 255 are left out; CryptReversivel refuses both below.
  for (char16_t Codigo = 1; Codigo <= 254; ++Codigo)
    Todos += QChar(Codigo);
  for (const QString &Chave : Chaves) {
    // Repeated because the start value changes on every call, and a single pass could hit a start
    // that hides an error.
    for (int Vez = 0; Vez < 20; ++Vez) { // a fresh random start value every time
      const QString Cifrado = Crypt(E, Todos, Chave);
      ASSERT_EQ(Crypt(D, Cifrado, Chave), Todos) << Cifrado.toStdString();
    }
    for (char16_t Codigo = 1; Codigo <= 254; ++Codigo)
      ASSERT_EQ(Crypt(D, Crypt(E, QString(QChar(Codigo)), Chave), Chave), QString(QChar(Codigo)));
  }
}

TEST(Crypt, EnciphersToUpperCaseHexWithARandomStart) {
  const QString Texto = QStringLiteral("Senha de Teste");
  QSet<QString> Vistos;
  for (int Vez = 0; Vez < 40; ++Vez) {
    const QString Cifrado = Crypt(E, Texto, ChaveSenhas());
    // Two digits for the start value plus two per character: "Senha de Teste" has 14 characters,
    // giving 30.
    EXPECT_EQ(Cifrado.size(), 2 + 2 * Texto.size());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(Cifrado).hasMatch());
    Vistos.insert(Cifrado);
  }
  // At least two different outputs in 40 runs shows the start value is not fixed.
  EXPECT_GT(Vistos.size(), 1);
}

TEST(Crypt, BuiltInDefaultPasswordDeciphersToThePlainOne) {
  EXPECT_EQ(SenhaPadraoCifrada().size(), 2 + 2 * SenhaPadrao().size());
  EXPECT_EQ(Crypt(D, SenhaPadraoCifrada(), ChaveSenhas()), SenhaPadrao());
  // Lowercase hex deciphers the same as uppercase.
  EXPECT_EQ(Crypt(D, SenhaPadraoCifrada().toLower(), ChaveSenhas()), SenhaPadrao());
}

struct TCasoDecifrar {
  const char *Src;
  QString Esperado;
};

// Decipher accepts "005" and "0041425", which TextoCifradoValido refuses below, so these cases pin
// exactly what it reads from such texts, with key "QZW".
TEST(Crypt, DeciphersShortAndOddLengthTexts) {
  const TCasoDecifrar Casos[] = {
      {"005", QStringLiteral("T")},                    // third character alone, as one digit
      {"FF00", QStringLiteral("Q")},                   // value not above the start value
      {"004142", QString(QChar(0x10)) + QChar(0xD6)},  // key used from its first character
      {"0041425", QString(QChar(0x10)) + QChar(0xD6)}, // seventh character never read
      {"004142Z", QString(QChar(0x10)) + QChar(0xD6)}, // ... not even checked
  };
  for (const TCasoDecifrar &Caso : Casos)
    EXPECT_EQ(Crypt(D, QString::fromLatin1(Caso.Src), QStringLiteral("QZW")), Caso.Esperado) << Caso.Src;
}

TEST(Crypt, RejectsShortOrNonHexTexts) {
  // Texts shorter than a start value plus one pair, and texts with a non-hex character, a sign or
  // a "0x" prefix, raise EConvertError.
  for (const char *Src : {"", "0", "00", "ZZ12", "00G1", "0x12", "00 1", "-012"})
    EXPECT_THROW(Crypt(D, QString::fromLatin1(Src), ChaveSenhas()), EConvertError) << Src;
}

TEST(Crypt, EmptyTextEnciphersToTheStartValueOnly) {
  const QString Cifrado = Crypt(E, QString(), ChaveSenhas());
  EXPECT_EQ(Cifrado.size(), 2);
  // The two-digit cipher of empty text cannot be deciphered back, which is why CryptReversivel
  // refuses empty text below.
  EXPECT_THROW(Crypt(D, Cifrado, ChaveSenhas()), EConvertError);
}

// What the support tool checks before it enciphers or deciphers: a key whose
// characters make more than two digits (☃), a text the cipher changes, and cipher text
// that is not whole pairs of hexadecimal digits are refused; what passes comes back.
TEST(Crypt, RoundTripChecks) {
  const QString Boneco = QString::fromUtf8("☃");
  EXPECT_FALSE(ChaveCryptValida(Boneco));
  EXPECT_FALSE(ChaveCryptValida(QStringLiteral("QZ") + Boneco));
  EXPECT_FALSE(ChaveCryptValida(QString()));
  // Codes 0xFF and 0x80 each fit in two hex digits, so this key is accepted.
  EXPECT_TRUE(ChaveCryptValida(QString(QChar(0xFF)) + QChar(0x80) + QStringLiteral("a")));
  EXPECT_NE(Crypt(D, Crypt(E, QStringLiteral("senha"), Boneco), Boneco), QStringLiteral("senha"));
  for (const QString &Chave : {ChaveSenhas(), QString(QChar(0xFF)) + QChar(0x80)}) {
    EXPECT_TRUE(CryptReversivel(QStringLiteral("senha"), Chave));
    EXPECT_EQ(Crypt(D, Crypt(E, QStringLiteral("senha çã"), Chave), Chave), QStringLiteral("senha çã"));
  }
  // Refused: empty text, "€" (a code above 0xFF), 0xFF and 0.
  for (const QString &Texto : {QString(), QStringLiteral("€"), QString(QChar(0xFF)), QString(QChar(0))})
    EXPECT_FALSE(CryptReversivel(Texto, ChaveSenhas())) << Texto.toStdString();
  EXPECT_FALSE(CryptReversivel(QStringLiteral("senha"), Boneco));

  for (const char *Valido : {"0041", "004142", "ab0c"})
    EXPECT_TRUE(TextoCifradoValido(QString::fromLatin1(Valido))) << Valido;
  EXPECT_TRUE(TextoCifradoValido(SenhaPadraoCifrada()));
  // Valid text is a start value plus at least one whole pair of hex digits: "0041" passes, while
  // "00", "005" and the odd-length "ABCDE" do not.
  for (const char *Invalido : {"", "00", "005", "ABCDE", "0041425", "00G1", "00 1", "-012", "0x12"})
    EXPECT_FALSE(TextoCifradoValido(QString::fromLatin1(Invalido))) << Invalido;
  EXPECT_FALSE(TextoCifradoValido(QString::fromUtf8("00٤١"))); // digits, but not hexadecimal ones
}

TEST(Crypt, OtherActionsGiveEmptyText) {
  // The action is matched exactly and case-sensitively; anything else returns empty text, even for
  // valid hex input.
  for (const char *Acao : {"e", "d", "X", "", "ED"}) {
    EXPECT_EQ(Crypt(QString::fromLatin1(Acao), QStringLiteral("abc"), ChaveSenhas()), QString()) << Acao;
    EXPECT_EQ(Crypt(QString::fromLatin1(Acao), QStringLiteral("004142"), ChaveSenhas()), QString()) << Acao;
  }
}
} // namespace
