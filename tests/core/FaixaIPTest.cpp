/*
 * Tests TFaixaIP::Parse and TryParse, which turn a CIDR block, a first-last range or a single IPv4
 * address into a TIPRange, and the TIPRange accessors used to walk one. A parsed block must equal
 * what NetworkService::IPRangeByNetwork gives for the same mask. Bad text must raise
 * EFaixaIPInvalida with a reason, or make TryParse return false with a non-empty error.
 */
#include "Service/FaixaIP.h"
#include "Service/Network.h"

#include <gtest/gtest.h>

namespace {

TEST(FaixaIP, AcceptedForms) {
  const struct {
    const char *Texto;
    std::uint64_t Quantidade;
    const char *Primeiro;
    const char *Ultimo;
  } Casos[] = {
      {"192.168.0.0/24", 254, "192.168.0.1", "192.168.0.254"},
      {"192.168.0.77/24", 254, "192.168.0.1", "192.168.0.254"},
      {"10.0.0.0/30", 2, "10.0.0.1", "10.0.0.2"},
      {"10.0.0.4/31", 2, "10.0.0.4", "10.0.0.5"},
      {"10.0.0.5/31", 2, "10.0.0.4", "10.0.0.5"},
      {"10.0.0.9/32", 1, "10.0.0.9", "10.0.0.9"},
      {"198.18.0.0/16", 65534, "198.18.0.1", "198.18.255.254"},
      {"10.0.0.0/8", 16777214, "10.0.0.1", "10.255.255.254"},
      {"127.0.3.1-127.0.3.7", 7, "127.0.3.1", "127.0.3.7"},
      {"127.0.3.9-127.0.3.9", 1, "127.0.3.9", "127.0.3.9"},
      {"10.0.0.250-10.0.1.3", 10, "10.0.0.250", "10.0.1.3"},
      {"  127.0.3.0 / 29 ", 6, "127.0.3.1", "127.0.3.6"},
      {"127.0.3.1 - 127.0.3.2", 2, "127.0.3.1", "127.0.3.2"},
      {"010.000.000.001-10.0.0.2", 2, "10.0.0.1", "10.0.0.2"},
      {"127.0.88.1", 1, "127.0.88.1", "127.0.88.1"},
      {" 192.168.0.0 ", 1, "192.168.0.0", "192.168.0.0"},
  };
  for (const auto &Caso : Casos) {
    SCOPED_TRACE(Caso.Texto);
    const TIPRange Faixa = TFaixaIP::Parse(QString::fromLatin1(Caso.Texto));
    EXPECT_EQ(Faixa.Count(), Caso.Quantidade);
    EXPECT_EQ(Faixa.At(0), QString::fromLatin1(Caso.Primeiro));
    EXPECT_EQ(Faixa.At(Faixa.Count() - 1), QString::fromLatin1(Caso.Ultimo));
  }
}

TEST(FaixaIP, BlocksCountLikeTheNetworkService) {
  // For Bits = 24 the mask is ~0 << 8 = 0xFFFFFF00, written as 255.255.255.0. The loop stops at
  // /30, before the /31 and /32 cases where Parse keeps every address.
  for (int Bits = 8; Bits <= 30; ++Bits) {
    const TIPRange Bloco = TFaixaIP::Parse(QStringLiteral("10.0.0.0/%1").arg(Bits));
    const QString Mascara = NetworkService::GetNumberToIP(~std::uint32_t(0) << (32 - Bits));
    EXPECT_EQ(Bloco, NetworkService::IPRangeByNetwork(QStringLiteral("10.0.0.0"), Mascara)) << Bits;
  }
}

// Reasons are matched as substrings after the common prefix. Anything wider than a /8, such as /7
// or the whole address space, is refused with "busque em partes".
TEST(FaixaIP, MalformedValuesAreRefusedWithAReason) {
  const struct {
    const char *Texto;
    const char *Motivo;
  } Casos[] = {
      {"", "vazia"},
      {"192.168.0", "não é um endereço IPv4"},
      {"192.168.0.0/24-192.168.0.9", "forma"},
      {"192.168.0/24", "não é um endereço IPv4"},
      {"192.168.0.256/24", "não é um endereço IPv4"},
      {"192.168.0.1a-192.168.0.9", "não é um endereço IPv4"},
      {"1.2.3.4/33", "de 0 a 32"},
      {"1.2.3.4/", "de 0 a 32"},
      {"1.2.3.4/-1", "forma"},
      {"1.2.3.4/x", "de 0 a 32"},
      {"10.0.0.9-10.0.0.1", "vem antes do primeiro"},
      {"10.0.0.0/7", "busque em partes"},
      {"0.0.0.0-255.255.255.255", "busque em partes"},
  };
  for (const auto &Caso : Casos) {
    SCOPED_TRACE(Caso.Texto);
    try {
      TFaixaIP::Parse(QString::fromLatin1(Caso.Texto));
      ADD_FAILURE() << "accepted";
    } catch (const EFaixaIPInvalida &E) {
      EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Faixa de IP inválida"))) << E.what();
      EXPECT_TRUE(E.Message().contains(QString::fromUtf8(Caso.Motivo))) << E.what();
    }
    // TryParse must agree with Parse, returning false with a non-empty error for the same text.
    TIPRange Faixa;
    QString Erro;
    EXPECT_FALSE(TFaixaIP::TryParse(QString::fromLatin1(Caso.Texto), Faixa, Erro));
    EXPECT_FALSE(Erro.isEmpty());
  }
}

TEST(IPRange, WalksWithoutBuildingTexts) {
  const TIPRange Faixa = TIPRange::Numbers(0x0A000000u, 1u << 24);
  EXPECT_EQ(Faixa.At(0), QStringLiteral("10.0.0.0"));
  EXPECT_EQ(Faixa.At((1u << 24) - 1), QStringLiteral("10.255.255.255"));
  EXPECT_EQ(Faixa.NumberAt(258), 0x0A000102u);
  EXPECT_EQ(Faixa.At(1u << 24), QString());
  // The count is cut at the top of the address space: starting at 0xFFFFFFFE only 2 addresses fit.
  EXPECT_EQ(TIPRange::Numbers(0xFFFFFFFEu, 10).Count(), 2u);
  // Prefixed appends the index to a text prefix, so index 255 is 192.168.1.255. With an empty
  // prefix, At gives the bare "5" and NumberAt has no value.
  const TIPRange Prefixada = TIPRange::Prefixed(QStringLiteral("192.168.1."));
  EXPECT_EQ(Prefixada.NumberAt(255), 0xC0A801FFu);
  EXPECT_FALSE(TIPRange::Prefixed(QString()).NumberAt(5).has_value());
  EXPECT_EQ(TIPRange::Prefixed(QString()).At(5), QStringLiteral("5"));
  // Describe writes the first and last addresses joined by a dash.
  EXPECT_EQ(Faixa.Describe(), QStringLiteral("10.0.0.0-10.255.255.255"));
}

} // namespace
