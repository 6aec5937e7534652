/*
 * Checks plain value types. TServidor builds a sort key from its address, and sorting by that key
 * orders by address, then database. Reset returns TServidor, TUsuario and TerroInstalacao to their
 * defaults. TAtalhos behaves as a set of terminal kinds.
 */
#include "Types/Servidores.h"
#include "Types/Instalador.h"
#include "Types/Usuario.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TServidor Servidor(const QString &IP, const QString &Database = QString()) {
  TServidor S;
  S.IP = IP;
  S.Database = Database;
  return S;
}

// Dotted parts are zero-padded to three characters, and a longer part keeps only its last three:
// "1234.5" gives "234005", "SERVIDOR" gives "DOR", "srv:3307" gives "307".
TEST(Servidores, ComparerStringFormatsTheAddress) {
  const struct {
    const char *IP;
    const char *Esperado;
  } Casos[] = {
      {"192.168.0.5", "192168000005"},
      {"10.1.20.3", "010001020003"},
      {"10..5", "010000005"},
      {"10.0.0.", "010000000"},
      {"SERVIDOR", "DOR"},
      {"1234.5", "234005"},
      {"", ""},
      {"srv:3307", "307"},
  };
  for (const auto &Caso : Casos)
    EXPECT_EQ(Servidor(QString::fromLatin1(Caso.IP)).ComparerString(), QString::fromLatin1(Caso.Esperado))
        << Caso.IP;
}

TEST(Servidores, SortKeyOrdersByAddressThenDatabase) {
  TServidores Lista = {Servidor("192.168.0.10", "loja"), Servidor("192.168.0.9", "b"),
                       Servidor("192.168.0.9", "A"), Servidor("10.0.0.200", "z")};
  // Padding makes text order match number order: .9 becomes "009", which sorts before .10's "010".
  // Case is ignored, so "A" comes before "b".
  std::sort(Lista.begin(), Lista.end(), [](const TServidor &X, const TServidor &Y) {
    return X.ComparerString().compare(Y.ComparerString(), Qt::CaseInsensitive) < 0;
  });
  QStringList Ordem;
  for (const TServidor &S : Lista)
    Ordem << S.IP + QLatin1Char('/') + S.Database;
  EXPECT_EQ(Ordem, QStringList({"10.0.0.200/z", "192.168.0.9/A", "192.168.0.9/b", "192.168.0.10/loja"}));
}

TEST(Servidores, ResetEmptiesEveryRecord) {
  // Every field, the nested branch included, holds a non-default value, so Reset has to clear each
  // one.
  TServidor S{"1.2.3.4", "u", "s", "db", TTipoServidor::tsLoja, {7, "Filial", "00000000000191"}};
  S.Reset();
  EXPECT_EQ(S, TServidor());
  EXPECT_EQ(S.Filial.ID, 0);

  TUsuario U{5, "Ana", "x", true};
  U.Reset();
  EXPECT_EQ(U, TUsuario());

  TerroInstalacao Erro{"t", "d", "l"};
  Erro.Reset();
  EXPECT_EQ(Erro, TerroInstalacao());
}

TEST(Servidores, AtalhosIsASetOfTerminalKinds) {
  TAtalhos A;
  EXPECT_TRUE(A.IsEmpty());
  A.Include(TTipoTerminal::ttCaixa);
  EXPECT_TRUE(A.Contains(TTipoTerminal::ttCaixa));
  EXPECT_FALSE(A.Contains(TTipoTerminal::ttBalcao));
  A.Exclude(TTipoTerminal::ttCaixa);
  EXPECT_TRUE(A.IsEmpty());
  EXPECT_EQ(TAtalhos::Todos(),
            TAtalhos({TTipoTerminal::ttRetaguarda, TTipoTerminal::ttBalcao, TTipoTerminal::ttCaixa}));
}

} // namespace
