// End-to-end runs of the built kapsuporte program.
#include "Formatos/Crypt.h"
#include "support/Programas.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using Programas::TSaida;

TSaida Kapsuporte(const QStringList &Argumentos) {
  return Programas::Executar(Programas::Caminho(QStringLiteral("kapsuporte")), Argumentos);
}

TEST(Kapsuporte, CifrarAndDecifrarRoundTripUtf8Text) {
  const QString Texto = QStringLiteral("Senha çã ü ~");
  // Every key character below 256 keeps the pairs of digits, also those above ASCII.
  for (const QStringList &Chave :
       {QStringList(), QStringList({"--chave", "TRVQEL"}), QStringList({"--chave", QStringLiteral("ÿé")})}) {
    const TSaida Cifrado = Kapsuporte(QStringList({"cifrar"}) + Chave + QStringList({Texto}));
    ASSERT_EQ(Cifrado.Status, 0) << Cifrado.Erro.toStdString();
    ASSERT_TRUE(Cifrado.Saida.endsWith(QLatin1Char('\n')));
    const QString Hex = Cifrado.Saida.trimmed();
    EXPECT_EQ(Hex.size(), 2 + 2 * Texto.size()); // the key has only characters below 256
    EXPECT_EQ(Crypt(QStringLiteral("D"), Hex, Chave.isEmpty() ? ChaveSenhas() : Chave.last()), Texto);
    const TSaida Decifrado = Kapsuporte(QStringList({"decifrar"}) + Chave + QStringList({Hex.toLower()}));
    EXPECT_EQ(Decifrado.Status, 0);
    EXPECT_EQ(Decifrado.Saida, Texto + QLatin1Char('\n'));
  }
}

TEST(Kapsuporte, DecifrarUsesTheStoredPasswordKeyByDefault) {
  const TSaida S = Kapsuporte({"decifrar", SenhaPadraoCifrada()});
  EXPECT_EQ(S.Status, 0);
  EXPECT_EQ(S.Saida, SenhaPadrao() + QLatin1Char('\n'));
}

// Wrong usage and --help: LinhaDeComandoTest.cpp, with the other programs (a key, a
// text or cipher text the cipher cannot give back among them).

TEST(Kapsuporte, TextsThatLookLikeOptionsFollowDoubleDash) {
  const TSaida Cifrado = Kapsuporte({"cifrar", "--", "--senha"});
  ASSERT_EQ(Cifrado.Status, 0);
  EXPECT_EQ(Crypt(QStringLiteral("D"), Cifrado.Saida.trimmed(), ChaveSenhas()), QStringLiteral("--senha"));
}

} // namespace
