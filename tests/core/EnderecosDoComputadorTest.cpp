// The computer's own addresses on Linux from made-up resolver answers and interface
// lists; nothing is asked of the real machine.
#include "posix/EnderecosDoComputador.h"

#include <gtest/gtest.h>

namespace {

using Platform::NetInterface;
using TLista = std::vector<std::string>;

// Builds a made-up interface: a loopback one gets a /8 netmask and no broadcast, any other a /24.
NetInterface Interface(std::uint32_t Endereco, bool Up = true, bool Loopback = false) {
  NetInterface I;
  I.Address = Endereco;
  I.Netmask = Loopback ? 0xFF000000u : 0xFFFFFF00u;
  I.Up = Up;
  I.Loopback = Loopback;
  I.BroadcastSupport = !Loopback;
  return I;
}

const NetInterface Lo = Interface(0x7F000001u, true, true);       // 127.0.0.1
const NetInterface Eth0 = Interface(0xC0A8010Au);                 // 192.168.1.10
const NetInterface Wlan0 = Interface(0x0A000205u);                // 10.0.2.5
const NetInterface Parada = Interface(0xAC100001u, false);        // 172.16.0.1, down
const NetInterface Eth0Alias = Interface(0xC0A8010Au);            // the same address again
// A second loopback address on lo; being loopback, it is not used in place of the resolver's
// answer.
const NetInterface DoisDeLo = Interface(0x7F000101u, true, true); // 127.0.1.1 on lo

// When every resolver answer is loopback, they are replaced by the addresses of up, non-loopback
// interfaces in interface order, each once. With none such, the answer stays. Any non-loopback
// answer keeps the resolver's whole list, loopback included, and an empty answer stays empty.
TEST(EnderecosDoComputador, LoopbackOnlyAnswersGiveWayToTheInterfaces) {
  const struct {
    const char *Caso;
    TLista Resolvidos;
    std::vector<NetInterface> Interfaces;
    TLista Esperados;
  } Casos[] = {
      {"Debian's 127.0.1.1", {"127.0.1.1"}, {Lo, Eth0, Wlan0}, {"192.168.1.10", "10.0.2.5"}},
      {"several loopback answers",
       {"127.0.1.1", "127.0.0.1"},
       {Lo, Wlan0, Eth0},
       {"10.0.2.5", "192.168.1.10"}},
      {"down interface and repeated address left out",
       {"127.0.1.1"},
       {Lo, Parada, Eth0, Eth0Alias},
       {"192.168.1.10"}},
      {"no network: the resolver's answer stays", {"127.0.1.1"}, {Lo, DoisDeLo, Parada}, {"127.0.1.1"}},
      {"no interface list", {"127.0.1.1"}, {}, {"127.0.1.1"}},
      {"a real address keeps the resolver's order",
       {"10.0.2.5", "127.0.1.1", "192.168.1.10"},
       {Lo, Eth0},
       {"10.0.2.5", "127.0.1.1", "192.168.1.10"}},
      {"name that does not resolve", {}, {Lo, Eth0}, {}},
  };
  // Each case is traced by name, so a failure shows which rule broke.
  for (const auto &C : Casos)
    EXPECT_EQ(Platform::EnderecosDoComputador(C.Resolvidos, C.Interfaces), C.Esperados) << C.Caso;
}

} // namespace
