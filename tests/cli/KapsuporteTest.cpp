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
  for (const QStringList &Chave : {QStringList(), QStringList({"--chave", "TRVQEL"})}) {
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

TEST(Kapsuporte, CifrarRefusesCharactersTheCipherLoses) {
  for (const QString &Texto : {QStringLiteral("preço €"), QStringLiteral("中"), QStringLiteral("ÿ")}) {
    const TSaida S = Kapsuporte({"cifrar", Texto});
    EXPECT_EQ(S.Status, 1) << Texto.toStdString();
    EXPECT_TRUE(S.Saida.isEmpty());
    EXPECT_TRUE(
        S.Erro.startsWith(QStringLiteral("kapsuporte: o texto tem caracteres que a cifra não preserva")))
        << S.Erro.toStdString();
  }
}

TEST(Kapsuporte, DecifrarUsesTheStoredPasswordKeyByDefault) {
  const TSaida S = Kapsuporte({"decifrar", SenhaPadraoCifrada()});
  EXPECT_EQ(S.Status, 0);
  EXPECT_EQ(S.Saida, SenhaPadrao() + QLatin1Char('\n'));
}

TEST(Kapsuporte, UndecipherableTextIsAClearError) {
  for (const char *Hex : {"12", "00ZZ"}) {
    const TSaida S = Kapsuporte({"decifrar", QString::fromLatin1(Hex)});
    EXPECT_EQ(S.Status, 1) << Hex;
    EXPECT_TRUE(S.Saida.isEmpty());
    EXPECT_TRUE(S.Erro.startsWith(QStringLiteral("kapsuporte: não foi possível decifrar")))
        << S.Erro.toStdString();
  }
}

// Wrong usage and --help: LinhaDeComandoTest.cpp, with the other programs.

TEST(Kapsuporte, TextsThatLookLikeOptionsFollowDoubleDash) {
  const TSaida Cifrado = Kapsuporte({"cifrar", "--", "--senha"});
  ASSERT_EQ(Cifrado.Status, 0);
  EXPECT_EQ(Crypt(QStringLiteral("D"), Cifrado.Saida.trimmed(), ChaveSenhas()), QStringLiteral("--senha"));
}

} // namespace
