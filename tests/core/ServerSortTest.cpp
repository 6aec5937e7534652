/*
 * Checks that ServerService::Sort orders servers by address parts compared as numbers, then by
 * database with case ignored. It also checks that TServerProbe names each server kind in capital
 * words.
 */
#include "Service/Server.h"
#include "Service/ServerProbe.h"

#include <gtest/gtest.h>

namespace {

TServidor Servidor(const char *Ip, const char *Database) {
  TServidor S;
  S.IP = QString::fromLatin1(Ip);
  S.Database = QString::fromLatin1(Database);
  return S;
}

TEST(ServerService, SortsByAddressPartsThenDatabaseWithoutRegardToCase) {
  TServidores Lista = {Servidor("192.168.1.10", "loja"), Servidor("10.0.0.200", "x"),
                       Servidor("192.168.1.9", "loja"),  Servidor("192.168.1.9", "beta"),
                       Servidor("192.168.1.9", "ALFA"),  Servidor("10.0.0.3", "z")};
  ServerService::Sort(Lista);
  QStringList Ordem;
  for (const TServidor &S : Lista)
    Ordem.append(S.IP + QLatin1Char('/') + S.Database);
  EXPECT_EQ(Ordem, (QStringList{"10.0.0.3/z", "10.0.0.200/x", "192.168.1.9/ALFA", "192.168.1.9/beta",
                                "192.168.1.9/loja", "192.168.1.10/loja"}));
}

TEST(ServerService, KindInWords) {
  EXPECT_EQ(TServerProbe::TipoEmPalavras(TTipoServidor::tsEscritorio), QStringLiteral("ESCRITÓRIO"));
  EXPECT_EQ(TServerProbe::TipoEmPalavras(TTipoServidor::tsLoja), QStringLiteral("LOJA"));
  EXPECT_EQ(TServerProbe::TipoEmPalavras(TTipoServidor::tsIndefinido), QStringLiteral("INDEFINIDO"));
}

} // namespace
