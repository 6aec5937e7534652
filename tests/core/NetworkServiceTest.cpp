/*
 * Checks how NetworkService works out the addresses to search, on a fake platform whose resolved
 * host addresses, interface list and command line each test sets. The local range starts from the
 * last address the host name resolves to and uses the mask of the interface holding that address.
 * When the interfaces cannot be read, none holds the address, or its mask has no bits or every
 * bit, the whole /24 block of the address is used instead. The NoNetworkIPRange switch and the
 * FaixaIP tag change that choice, and further tests cover the list forms, the text, number and
 * segment conversions, and the interface details.
 */
#include "Exceptions.h"
#include "Service/FaixaIP.h"
#include "Service/Network.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t Ip(const char *Texto) { return *TIPRange::ParseAddress(QString::fromLatin1(Texto)); }

Platform::TNetInterface Interface(const char *Endereco, const char *Mascara) {
  Platform::TNetInterface I;
  I.Address = Ip(Endereco);
  I.Netmask = Ip(Mascara);
  I.Broadcast = (I.Address & I.Netmask) | ~I.Netmask;
  I.Up = true;
  I.BroadcastSupport = true;
  return I;
}

// The machine the range is computed for; never a real interface.
struct TMaquina {
  // Addresses the host name resolves to; an empty list means it cannot be resolved.
  std::vector<std::string> Resolvidos;
  // No value means the interface list cannot be read, which is not the same as an empty list.
  std::optional<std::vector<Platform::TNetInterface>> Interfaces;
  // Command line of the fake process, where switches such as <NoNetworkIPRange> go.
  std::string Argumentos;
};

struct TCasoFaixa {
  const char *Nome;
  TMaquina Maquina;
  // Expected number of addresses, with the first and last as text, or empty text when the range is
  // empty.
  std::uint64_t Quantidade;
  const char *Primeiro;
  const char *Ultimo;
};

TEST(NetworkService, RangeOfTheLocalNetwork) {
  const std::vector<Platform::TNetInterface> Lan24 = {Interface("127.0.0.1", "255.0.0.0"),
                                                      Interface("192.168.1.20", "255.255.255.0")};
  // Host ranges leave out the network and broadcast addresses, so /24 gives 254, /16 gives 65534
  // and /8 gives 2^24 − 2 = 16777214. The /24 fallback and the switch keep both ends and give 256,
  // and the switch with a loopback address gives that address alone.
  const TCasoFaixa Casos[] = {
      {"interface /24", {{"192.168.1.20"}, Lan24, ""}, 254, "192.168.1.1", "192.168.1.254"},
      {"last resolved address wins",
       {{"10.0.0.5", "192.168.1.20"}, Lan24, ""},
       254,
       "192.168.1.1",
       "192.168.1.254"},
      {"switch NoNetworkIPRange",
       {{"192.168.1.20"}, Lan24, "<nonetworkiprange>"},
       256,
       "192.168.1.0",
       "192.168.1.255"},
      {"interface /16",
       {{"172.16.5.9"}, std::vector{Interface("172.16.5.9", "255.255.0.0")}, ""},
       65534,
       "172.16.0.1",
       "172.16.255.254"},
      {"interface /8",
       {{"10.1.2.3"}, std::vector{Interface("10.1.2.3", "255.0.0.0")}, ""},
       16777214,
       "10.0.0.1",
       "10.255.255.254"},
      {"no network", {{"127.0.0.1"}, Lan24, "<NoNetworkIPRange>"}, 1, "127.0.0.1", "127.0.0.1"},
      {"interfaces unreadable", {{"192.168.1.20"}, std::nullopt, ""}, 256, "192.168.1.0", "192.168.1.255"},
      {"address not among the interfaces", {{"192.168.7.7"}, Lan24, ""}, 256, "192.168.7.0", "192.168.7.255"},
      {"host name unresolvable", {{}, Lan24, ""}, 256, "0", "255"},
      {"/31 interface", {{"10.9.9.8"}, std::vector{Interface("10.9.9.8", "255.255.255.254")}, ""}, 0, "", ""},
      {"mask without bits",
       {{"10.9.9.8"}, std::vector{Interface("10.9.9.8", "0.0.0.0")}, ""},
       256,
       "10.9.9.0",
       "10.9.9.255"},
      {"mask with every bit",
       {{"10.9.9.8"}, std::vector{Interface("10.9.9.8", "255.255.255.255")}, ""},
       256,
       "10.9.9.0",
       "10.9.9.255"},
  };
  for (const TCasoFaixa &Caso : Casos) {
    SCOPED_TRACE(Caso.Nome);
    FakePlatformGuard Fake;
    Fake->Addresses = Caso.Maquina.Resolvidos;
    Fake->Interfaces = Caso.Maquina.Interfaces;
    Fake->SetArguments(Caso.Maquina.Argumentos);
    const TIPRange Faixa = NetworkService::GetIPRangeCompact();
    EXPECT_EQ(Faixa.Count(), Caso.Quantidade);
    EXPECT_EQ(Faixa.At(0), QString::fromLatin1(Caso.Primeiro));
    EXPECT_EQ(Faixa.At(Faixa.Count() - 1), QString::fromLatin1(Caso.Ultimo));
    // The list form is built only up to 65534 entries, so the /8 case is checked in compact form
    // only.
    if (Caso.Quantidade <= 65534) {
      const QStringList Lista = NetworkService::GetIPRange();
      EXPECT_EQ(std::uint64_t(Lista.size()), Caso.Quantidade);
      EXPECT_EQ(Lista, Faixa.ToStringList());
    }
  }
}

TEST(NetworkService, ListFormsAreAscendingAndComplete) {
  FakePlatformGuard Fake;
  const QStringList Lista =
      NetworkService::GetIPRangeByNetwork(QStringLiteral("172.16.0.0"), QStringLiteral("255.255.0.0"));
  ASSERT_EQ(Lista.size(), 65534);
  for (qsizetype I = 1; I < Lista.size(); ++I)
    ASSERT_LT(NetworkService::GetIPToNumber(Lista[I - 1]), NetworkService::GetIPToNumber(Lista[I]));
  // An address alone gives its whole /24 block of 256 entries.
  EXPECT_EQ(NetworkService::GetIPRangeByIPAddress(QStringLiteral("10.1.2.3")).size(), 256);
  // A /31 mask leaves no host, while a /30 leaves two, .1 and .2.
  EXPECT_TRUE(
      NetworkService::GetIPRangeByNetwork(QStringLiteral("10.0.0.0"), QStringLiteral("255.255.255.254"))
          .isEmpty());
  EXPECT_EQ(
      NetworkService::GetIPRangeByNetwork(QStringLiteral("10.0.0.0"), QStringLiteral("255.255.255.252")),
      (QStringList{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")}));
  // Host bits set in the given address: the list ORs each host number into it.
  EXPECT_EQ(
      NetworkService::GetIPRangeByNetwork(QStringLiteral("10.0.0.2"), QStringLiteral("255.255.255.252")),
      (QStringList{QStringLiteral("10.0.0.3"), QStringLiteral("10.0.0.2")}));
}

TEST(NetworkService, StartOfRange) {
  const struct {
    const char *Endereco;
    const char *Prefixo;
  } Casos[] = {{"192.168.1.20", "192.168.1."}, {"10.0.0", "10.0.0"}, {"", ""}, {"1.2.3.4.5", "1.2.3."}};
  // The text is kept up to and including its third dot, and text with fewer dots comes back
  // unchanged.
  for (const auto &Caso : Casos)
    EXPECT_EQ(NetworkService::GetIPAddressStartRange(QString::fromLatin1(Caso.Endereco)),
              QString::fromLatin1(Caso.Prefixo));
}

TEST(NetworkService, Conversions) {
  const std::uint32_t Numero = NetworkService::GetIPToNumber(QStringLiteral("192.168.1.20"));
  // 192 << 24 | 168 << 16 | 1 << 8 | 20 = 3232235796.
  EXPECT_EQ(Numero, (192u << 24) | (168u << 16) | (1u << 8) | 20u);
  EXPECT_EQ(NetworkService::GetNumberToIP(Numero), QStringLiteral("192.168.1.20"));
  const TIPSegments Segmentos = NetworkService::GetNumberToSegments(Numero);
  // Segments are numbered 1 to 4 from the left.
  EXPECT_EQ(Segmentos.Segment(1), 192);
  EXPECT_EQ(Segmentos.Segment(4), 20);
  EXPECT_EQ(NetworkService::GetIPToSegments(QStringLiteral("192.168.1.20")), Segmentos);
  EXPECT_EQ(NetworkService::GetNumberToIP(0), QStringLiteral("0.0.0.0"));
  EXPECT_EQ(NetworkService::GetNumberToIP(0xFFFFFFFFu), QStringLiteral("255.255.255.255"));
  // Letters, three parts, empty text and trailing characters all raise EConvertError.
  for (const char *Errado : {"192.168.x.1", "192.168.1", "", "1.2.3.4a"})
    EXPECT_THROW(NetworkService::GetIPToNumber(QString::fromLatin1(Errado)), EConvertError) << Errado;
}

TEST(NetworkService, InterfacesCarryTheirDerivedAddresses) {
  FakePlatformGuard Fake;
  Platform::TNetInterface Lan = Interface("192.168.1.20", "255.255.255.0");
  Lan.Broadcast = Ip("255.255.255.255");
  Platform::TNetInterface Lo = Interface("127.0.0.1", "255.0.0.0");
  Lo.Loopback = true;
  Lo.BroadcastSupport = false;
  Fake->Interfaces = std::vector{Lo, Lan};
  TNetworkInterfaces Lista;
  ASSERT_TRUE(NetworkService::GetNetworkInterfaces(Lista));
  ASSERT_EQ(Lista.size(), 2);
  EXPECT_TRUE(Lista[0].IsLoopback);
  EXPECT_EQ(Lista[1].ComputerName, QStringLiteral("TERMINAL01"));
  EXPECT_EQ(Lista[1].AddrNet, QStringLiteral("192.168.1.0"));
  EXPECT_EQ(Lista[1].AddrDirectedBroadcast, QStringLiteral("192.168.1.255"));
  EXPECT_EQ(Lista[1].AddrLimitedBroadcast, QStringLiteral("255.255.255.255"));
  EXPECT_TRUE(Lista[1].IsInterfaceUp && Lista[1].BroadcastSupport && !Lista[1].IsLoopback);
  TNetworkInterface Achada;
  EXPECT_TRUE(NetworkService::GetNetworkInterfaceByIPAddress(QStringLiteral("192.168.1.20"), Achada));
  EXPECT_EQ(Achada.SubnetMask, QStringLiteral("255.255.255.0"));
  // An address on no interface gives false.
  EXPECT_FALSE(NetworkService::GetNetworkInterfaceByIPAddress(QStringLiteral("10.0.0.1"), Achada));
  Fake->Interfaces = std::nullopt;
  // An unreadable interface list still counts as success and gives an empty list.
  EXPECT_TRUE(NetworkService::GetNetworkInterfaces(Lista));
  EXPECT_TRUE(Lista.isEmpty());
}

TEST(NetworkService, SearchRangeComesFromTheFaixaIPTag) {
  FakePlatformGuard Fake;
  Fake->Addresses = {"192.168.1.20"};
  Fake->Interfaces = std::vector{Interface("192.168.1.20", "255.255.255.0")};
  Fake->SetArguments("<FaixaIP>127.0.3.0/30</FaixaIP>");
  // A /30 tag yields its two hosts.
  EXPECT_EQ(NetworkService::GetSearchRange().ToStringList(),
            (QStringList{QStringLiteral("127.0.3.1"), QStringLiteral("127.0.3.2")}));
  Fake->SetArguments("<FaixaIP> </FaixaIP>");
  // A blank tag is ignored and the local /24 range of 254 hosts is used.
  EXPECT_EQ(NetworkService::GetSearchRange().Count(), 254u);
  Fake->SetArguments("<FaixaIP>127.0.3.0/33</FaixaIP>");
  // A prefix above 32 raises EFaixaIPInvalida.
  EXPECT_THROW(NetworkService::GetSearchRange(), EFaixaIPInvalida);
}

} // namespace
