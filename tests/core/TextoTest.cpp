#include "Helper/Texto.h"

#include <gtest/gtest.h>

TEST(JuntarLinhas, EveryKindOfLineBreakBecomesTheSeparator) {
  const struct {
    const char *Texto;
    const char *Separador;
    const char *Esperado;
  } Casos[] = {
      {"", " - ", ""},
      {"uma linha", " - ", "uma linha"},
      {"a\r\nb", " - ", "a - b"},
      {"a\nb\rc", "/", "a/b/c"},
      {"a\r\n\r\nb", " ", "a  b"},
      {"a\n\rb", "/", "a//b"}, // LF then CR are two breaks, not one pair
      {"fim\r\n", "/", "fim/"},
  };
  for (const auto &C : Casos)
    EXPECT_EQ(JuntarLinhas(QString::fromUtf8(C.Texto), QString::fromUtf8(C.Separador)),
              QString::fromUtf8(C.Esperado))
        << C.Texto;
}
