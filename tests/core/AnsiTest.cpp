/*
 * Checks that ToAnsi and FromAnsi map chosen characters and bytes both ways, that all 256 bytes
 * survive a round trip, and that characters without a byte become '?'.
 */
#include "Formatos/Ansi.h"

#include <gtest/gtest.h>

namespace {

TEST(Ansi, MapsTheCodePageBothWays) {
  const struct {
    char16_t Caractere;
    unsigned char Byte;
  } Casos[] = {{u'A', 0x41},   {u'\r', 0x0D},  {0x20AC, 0x80}, {0x201A, 0x82}, {0x0160, 0x8A}, {0x2122, 0x99},
               {0x0178, 0x9F}, {0x0081, 0x81}, {0x009D, 0x9D}, {0x00A0, 0xA0}, {u'ã', 0xE3},   {u'ÿ', 0xFF}};
  for (const auto &Caso : Casos) {
    EXPECT_EQ(ToAnsi(QString(QChar(Caso.Caractere))), QByteArray(1, char(Caso.Byte))) << int(Caso.Caractere);
    EXPECT_EQ(FromAnsi(QByteArray(1, char(Caso.Byte))), QString(QChar(Caso.Caractere))) << int(Caso.Byte);
  }
}

TEST(Ansi, EveryByteRoundTrips) {
  QByteArray Todos;
  for (int B = 0; B < 256; ++B)
    Todos.append(char(B));
  EXPECT_EQ(ToAnsi(FromAnsi(Todos)), Todos);
}

TEST(Ansi, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // "中" and the emoji, a surrogate pair of two UTF-16 units, each become a single '?'.
  EXPECT_EQ(ToAnsi(QStringLiteral("Balcão 中 \U0001F600 ")), QByteArray("Balc\xE3o ? ? "));
  EXPECT_EQ(ToAnsi(QString(QChar(0x0080))), QByteArray("?"));
}

} // namespace
