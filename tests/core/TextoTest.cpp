/*
 * Checks two text helpers. JuntarLinhas joins lines with a separator, taking CRLF, LF and CR each
 * as one break. EscaparControles writes control characters as visible escapes so they can neither
 * steer a terminal nor start a new line.
 */
#include "Textos/Texto.h"

#include <gtest/gtest.h>

// Each break gives one separator, so "a\r\n\r\nb" gets two and a trailing break leaves a trailing
// separator.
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

TEST(EscaparControles, NothingThatSteersATerminalOrAddsALineGetsThrough) {
  const struct {
    QString Texto;
    QString Esperado;
  } Casos[] = {
      {"", ""},
      {"LOJA Nº 1 — Centro ç", "LOJA Nº 1 — Centro ç"},
      {"C:\\Kap\\Caixa.exe", "C:\\Kap\\Caixa.exe"},
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"\x1b[31mvermelho\x1b[0m", "\\x1b[31mvermelho\\x1b[0m"},
      {"\x1b]0;titulo\x07", "\\x1b]0;titulo\\x07"},
      {QString(QChar(0)) + "x", "\\x00x"},
      {"del\x7f", "del\\x7f"},
      {QString::fromUtf8("c1\u0085\u009b"), "c1\\u0085\\u009b"},
      {QString::fromUtf8("a\u2028b\u2029c"), "a\\u2028b\\u2029c"},
      {QString::fromUtf8("exe.\u202etxt"), "exe.\\u202etxt"},
  };
  for (const auto &C : Casos) {
    EXPECT_EQ(EscaparControles(C.Texto), C.Esperado) << C.Texto.toStdString();
    // The output contains only printable characters, and backslashes are not doubled, so a second
    // pass must change nothing.
    EXPECT_EQ(EscaparControles(EscaparControles(C.Texto)), C.Esperado) << "escaping twice changes nothing";
  }
}

// Once the breaks are replaced, the controls that remain are escaped as well.
TEST(JuntarLinhas, OtherControlsAreEscaped) {
  EXPECT_EQ(JuntarLinhas(QStringLiteral("a\r\nb\tc\x1b[2J"), QStringLiteral(" - ")),
            QStringLiteral("a - b\\tc\\x1b[2J"));
}
