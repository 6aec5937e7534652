// The computer's own addresses on Linux from made-up resolver answers, interface lists
// and routing tables; nothing is asked of the real machine.
#include "posix/EnderecosDoComputador.h"

#include <gtest/gtest.h>

namespace {

using Platform::TInterfaceDeRede;
using TLista = std::vector<std::string>;

// Builds a made-up interface whose name alone decides whether it is loopback: "lo" gets mask
// 0xFF000000, no broadcast and no device, any other name gets 0xFFFFFF00, broadcast and a device.
// Up defaults to true, so only Eth0Parada is down.
TInterfaceDeRede Interface(const char *Nome, std::uint32_t Endereco, bool Up = true) {
  TInterfaceDeRede I;
  I.Nome = Nome;
  I.Dados.Address = Endereco;
  I.Dados.Up = Up;
  I.Dados.Loopback = std::string(Nome) == "lo";
  I.Dados.Netmask = I.Dados.Loopback ? 0xFF000000u : 0xFFFFFF00u;
  I.Dados.BroadcastSupport = !I.Dados.Loopback;
  I.Dispositivo = !I.Dados.Loopback;
  return I;
}

// Keeps address and flags but clears Dispositivo, which is how the tun, wg and veth interfaces
// below differ from the physical ones built by Interface.
TInterfaceDeRede SemDispositivo(TInterfaceDeRede I) {
  I.Dispositivo = false;
  return I;
}

// Marks a bridge and clears Dispositivo; in the cases a bridge never beats a physical interface
// unless it holds the default route, as Br0 does.
TInterfaceDeRede Ponte(TInterfaceDeRede I) {
  I.Ponte = true;
  I.Dispositivo = false;
  return I;
}

const TInterfaceDeRede Lo = Interface("lo", 0x7F000001u);       // 127.0.0.1
const TInterfaceDeRede Eth0 = Interface("eth0", 0xC0A8010Au);   // 192.168.1.10
const TInterfaceDeRede Wlan0 = Interface("wlan0", 0x0A000205u); // 10.0.2.5
const TInterfaceDeRede Eth0Parada = Interface("eth0", 0xC0A8010Au, false);
const TInterfaceDeRede Docker0 = Ponte(Interface("docker0", 0xAC110001u));    // 172.17.0.1
const TInterfaceDeRede Virbr0 = Ponte(Interface("virbr0", 0xC0A87A01u));      // 192.168.122.1
const TInterfaceDeRede Tun0 = SemDispositivo(Interface("tun0", 0x0A080001u)); // 10.8.0.1
const TInterfaceDeRede Wg0 = SemDispositivo(Interface("wg0", 0x0A640001u));   // 10.100.0.1
const TInterfaceDeRede Veth = SemDispositivo(Interface("veth1a2b", 0xA9FE0001u));
const TInterfaceDeRede TapComDispositivo = Interface("tap0", 0x0A090001u); // a name gives it away too
const TInterfaceDeRede Br0 = Ponte(Interface("br0", 0xC0A80014u)); // 192.168.0.20: the LAN on a bridge
const TInterfaceDeRede DoisDeLo = Interface("lo", 0x7F000101u);    // 127.0.1.1

// Every Rotas string is appended after this header, so the parser must skip the first line, and an
// empty Rotas still leaves a table with a header and no routes.
const std::string Cabecalho =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// A /proc/net/route line: the default route (destination and mask 0) through Nome.
std::string Padrao(const char *Nome, int Metrica = 0, const char *Flags = "0003") {
  // Fields follow the header's columns: name, destination, gateway, flags, refcnt, use, metric,
  // mask, then MTU, window and IRTT. Only name, flags and metric vary; the cases pass flags "0002"
  // as a route that is not up.
  return std::string(Nome) + "\t00000000\t010200C0\t" + Flags + "\t0\t0\t" + std::to_string(Metrica) +
         "\t00000000\t0\t0\t0\n";
}
// A route with a nonzero destination and mask names an interface without being a default route; in
// the first case wlan0's network route does not beat eth0's default.
std::string Rede(const char *Nome) {
  return std::string(Nome) + "\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
}

// The cases show the rule: when the resolver answers only with loopback addresses, one chosen
// address replaces them all; a non-loopback answer keeps the whole list as given, even with a
// default route elsewhere; no answer gives none; no usable interface falls back to 127.0.0.1.
TEST(EnderecosDoComputador, ChoosesTheAddressOnTheStoresNetwork) {
  const struct {
    const char *Caso;
    TLista Resolvidos;
    std::vector<TInterfaceDeRede> Interfaces;
    std::string Rotas;
    TLista Esperados;
  } Casos[] = {
      {"Debian's 127.0.1.1, default route on eth0",
       {"127.0.1.1"},
       {Lo, Wlan0, Eth0},
       Rede("wlan0") + Padrao("eth0"),
       {"192.168.1.10"}},
      {"Docker and libvirt come last and do not win",
       {"127.0.1.1"},
       {Lo, Eth0, Docker0, Virbr0},
       Padrao("eth0"),
       {"192.168.1.10"}},
      {"the route's interface even when it comes after the others",
       {"127.0.1.1"},
       {Lo, Docker0, Wlan0},
       Padrao("wlan0"),
       {"10.0.2.5"}},
      {"lowest metric among two default routes",
       {"127.0.1.1"},
       {Lo, Eth0, Wlan0},
       Padrao("eth0", 600) + Padrao("wlan0", 100),
       {"10.0.2.5"}},
      {"a route that is not up is no default route",
       {"127.0.1.1"},
       {Lo, Wlan0, Eth0},
       Padrao("wlan0", 0, "0002"),
       {"10.0.2.5"}},
      {"the route through a VPN is the one the machine uses",
       {"127.0.1.1"},
       {Lo, Eth0, Tun0},
       Padrao("tun0"),
       {"10.8.0.1"}},
      {"a LAN bridge holding the default route",
       {"127.0.1.1"},
       {Lo, Docker0, Br0},
       Padrao("br0"),
       {"192.168.0.20"}},
      {"no default route: first physical interface",
       {"127.0.1.1"},
       {Lo, Docker0, Virbr0, Tun0, Wg0, Veth, TapComDispositivo, Wlan0, Eth0},
       Rede("wlan0"),
       {"10.0.2.5"}},
      {"no default route, empty table", {"127.0.1.1"}, {Lo, Eth0Parada, Docker0, Wlan0}, "", {"10.0.2.5"}},
      {"default route on an interface that is down",
       {"127.0.1.1"},
       {Lo, Eth0Parada, Wlan0},
       Padrao("eth0"),
       {"10.0.2.5"}},
      {"only virtual interfaces: no network", {"127.0.1.1"}, {Lo, Docker0, Tun0, Veth}, "", {"127.0.0.1"}},
      {"no network at all", {"127.0.1.1"}, {Lo, DoisDeLo, Eth0Parada}, Padrao("eth0"), {"127.0.0.1"}},
      {"no interface list", {"127.0.1.1", "127.0.0.1"}, {}, "", {"127.0.0.1"}},
      {"a real address keeps the resolver's answer",
       {"10.0.2.5", "127.0.1.1", "192.168.1.10"},
       {Lo, Eth0, Docker0},
       Padrao("docker0"),
       {"10.0.2.5", "127.0.1.1", "192.168.1.10"}},
      {"name that does not resolve", {}, {Lo, Eth0}, Padrao("eth0"), {}},
  };
  // Whole vectors are compared, so count and order matter; the case's name is printed on a
  // mismatch.
  for (const auto &C : Casos)
    EXPECT_EQ(Platform::EnderecosDoComputador(C.Resolvidos, C.Interfaces, Cabecalho + C.Rotas), C.Esperados)
        << C.Caso;
}

// The expected name is that of the default route with the lowest metric, or an empty string when
// there is none: an empty input, or a table with only network routes. A line that cannot be read,
// like "lixo", is passed over and the routes after it still count.
TEST(EnderecosDoComputador, ReadsTheDefaultRouteOfTheKernelTable) {
  const struct {
    std::string Tabela;
    std::string Esperada;
  } Casos[] = {
      {Cabecalho + Padrao("eth0") + Rede("eth0"), "eth0"},
      {Cabecalho + Rede("eth0"), ""},
      {Cabecalho + Padrao("enp3s0", 100) + Padrao("wlp2s0", 600), "enp3s0"},
      {Cabecalho + "lixo\n" + Padrao("eth1"), "eth1"},
      {"", ""},
  };
  for (const auto &C : Casos)
    EXPECT_EQ(Platform::InterfaceDaRotaPadrao(C.Tabela), C.Esperada) << C.Tabela;
}

} // namespace
