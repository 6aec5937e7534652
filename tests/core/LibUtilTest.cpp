// Conversions of the shared retail modules: integers as the retail programs read
// them, hexadecimal values of connection.conf, kinds of database server.
#include "Lib/UConnectionTypes.h"
#include "Lib/util.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(StrToIntDef, Table) {
  const struct {
    const char *Texto;
    qint32 Esperado;
  } Casos[] = {
      {"12", 12},
      {"  12", 12},
      {"+7", 7},
      {"-5", -5},
      {"0", 0},
      {"", -1},
      {" ", -1},
      {"12 ", -1},
      {"1a", -1},
      {"a1", -1},
      {"2147483647", 2147483647},
      {"2147483648", -1},
      {"-2147483648", std::numeric_limits<qint32>::min()},
      {"99999999999999999999", -1},
      {"-", -1},
      {"1.5", -1},
      {"١٢", -1},
  };
  for (const auto &C : Casos)
    EXPECT_EQ(StrToIntDef(QString::fromUtf8(C.Texto), -1), C.Esperado) << C.Texto;
}

TEST(HexToString, Table) {
  const struct {
    const char *Hex;
    const char *Texto;
  } Casos[] = {
      {"3139322E3136382E302E3130", "192.168.0.10"},
      {"3139322e3136382e302e3130", "192.168.0.10"},
      {"313", "1"}, // a trailing odd digit is ignored
      {"3", ""},
      {"", ""},
      {"31G2", ""}, // a pair that is not hexadecimal empties the value
      {"31 2", ""},
      {"+1", ""},
  };
  for (const auto &C : Casos)
    EXPECT_EQ(HexToString(QString::fromLatin1(C.Hex)), QString::fromLatin1(C.Texto)) << C.Hex;
  EXPECT_EQ(HexToString(QStringLiteral("E3")), QString(QChar(0xE3)));
}

TEST(TipoBanco, NamesInAnyLetterCase) {
  EXPECT_EQ(StringToTipoBanco(QStringLiteral("MySql4")), TTipoBanco::tbMySql4);
  EXPECT_EQ(StringToTipoBanco(QStringLiteral("MYSQL8")), TTipoBanco::tbMySql8);
  EXPECT_EQ(StringToTipoBanco(QStringLiteral("mariadb")), TTipoBanco::tbMariaDb);
  EXPECT_EQ(StringToTipoBanco(QStringLiteral("MariaDb ")), TTipoBanco::tbIndefinido);
  EXPECT_EQ(StringToTipoBanco(QString()), TTipoBanco::tbIndefinido);
  EXPECT_EQ(TipoBancoToString(TTipoBanco::tbMariaDb), QStringLiteral("MariaDb"));
}

} // namespace
