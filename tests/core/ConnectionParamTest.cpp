#include "Service/ConnectionParam.h"

#include <gtest/gtest.h>

namespace {

struct CasoServidor {
  const char *Texto;
  const char *Servidor;
  qint32 Porta;
};
void PrintTo(const CasoServidor &C, std::ostream *Os) { *Os << '"' << C.Texto << '"'; }

class SetServidorEPortaTest : public testing::TestWithParam<CasoServidor> {};

TEST_P(SetServidorEPortaTest, SplitsHostAndPort) {
  const CasoServidor &C = GetParam();
  QString Servidor = QStringLiteral("lixo");
  qint32 Porta = -1;
  TConnectionParam::SetServidorEPorta(QString::fromUtf8(C.Texto), Servidor, Porta);
  EXPECT_EQ(Servidor.toStdString(), C.Servidor);
  EXPECT_EQ(Porta, C.Porta);
}

INSTANTIATE_TEST_SUITE_P(Casos, SetServidorEPortaTest,
                         testing::Values(CasoServidor{"servidor", "servidor", 3306},
                                         CasoServidor{"192.168.0.10:3307", "192.168.0.10", 3307},
                                         CasoServidor{"servidor:", "servidor", 3306},
                                         CasoServidor{"servidor:abc", "servidorabc", 3306},
                                         CasoServidor{"servidor:99999999999", "servidor", 3306},
                                         CasoServidor{"servidor:2147483647", "servidor", 2147483647},
                                         CasoServidor{"servidor:12ab", "servidorab", 12},
                                         CasoServidor{"servidor:0", "servidor", 0},
                                         CasoServidor{"servidor:70000", "servidor", 70000},
                                         CasoServidor{":3307", "", 3307}, CasoServidor{"a::3307", "a:", 3307},
                                         CasoServidor{"a:1:2", "a:1:2", 12}, CasoServidor{"x:1y:1", "xy", 1},
                                         CasoServidor{"", "", 3306},
                                         CasoServidor{"sérvidor:3310", "sérvidor", 3310}));

// A port is 1 to 65535; no port at all (or no digit after the colon) is the default one.
TEST(ConnectionParamTest, PortsNoServerCanHave) {
  for (const char *Texto : {"servidor:0", "servidor:65536", "servidor:70000", "servidor:4294970602",
                            "servidor:99999999999", ":0"})
    EXPECT_TRUE(TConnectionParam::PortaInvalida(QString::fromUtf8(Texto))) << Texto;
  for (const char *Texto : {"servidor", "servidor:", "servidor:1", "servidor:65535", "servidor:3306",
                            "servidor:abc", "servidor:12ab", ""})
    EXPECT_FALSE(TConnectionParam::PortaInvalida(QString::fromUtf8(Texto))) << Texto;
  EXPECT_EQ(TConnectionParam::Endereco(*TConnectionParam::Get("h:3306", "b", "u", "s")), QStringLiteral("h"));
  EXPECT_EQ(TConnectionParam::Endereco(*TConnectionParam::Get("h:3307", "b", "u", "s")),
            QStringLiteral("h:3307"));
}

TEST(ConnectionParamTest, GetKeepsValuesAndDefaultTimeOut) {
  const IConnectionParamPtr P = TConnectionParam::Get(QStringLiteral(" Host:3310"), QStringLiteral("Loja "),
                                                      QStringLiteral("Root"), QStringLiteral(" s3nha "));
  EXPECT_EQ(P->GetServidor(), QStringLiteral(" Host"));
  EXPECT_EQ(P->GetPorta(), 3310);
  EXPECT_EQ(P->GetDatabase(), QStringLiteral("Loja "));
  EXPECT_EQ(P->GetUsuario(), QStringLiteral("Root"));
  EXPECT_EQ(P->GetSenha(), QStringLiteral(" s3nha "));
  EXPECT_EQ(P->GetTimeOut(), 15);
}

TEST(ConnectionParamTest, GivenTimeOutIsKept) {
  const IConnectionParamPtr P =
      TConnectionParam::Get(QStringLiteral("h"), QString(), QStringLiteral("u"), QStringLiteral("p"), 1);
  EXPECT_EQ(P->GetTimeOut(), 1);
  EXPECT_EQ(P->GetPorta(), 3306);
  EXPECT_EQ(TConnectionParam::New(QStringLiteral("h"), {}, {}, {}, 7)->GetTimeOut(), 7);
}

} // namespace
