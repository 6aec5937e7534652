// The computer's own IPv4 addresses, answered the way Windows answers a program that
// resolves its own host name (the address of the machine's network interface).
#pragma once

#include "Platform.h"

#include <string>
#include <vector>

namespace Platform {

// One IPv4 address of an interface, with what sysfs tells about the interface.
struct TInterfaceDeRede {
  std::string Nome; // "eth0", "docker0", ...
  TNetInterface Dados;
  bool Ponte = false;      // /sys/class/net/<Nome>/bridge exists
  bool Dispositivo = true; // /sys/class/net/<Nome>/device exists: a piece of hardware
};

// Resolvidos: what the resolver gives for the host name, in its order. Kept as they
// are unless every one of them is a loopback address (127.0.0.0/8; Debian's /etc/hosts
// maps the host name to 127.0.1.1). Then the machine's address on its network is
// chosen instead: the address of the interface that holds the default IPv4 route of
// TabelaDeRotas (the text of /proc/net/route; lowest metric first); without one, the
// first up, non-loopback interface that is hardware and no bridge, container, tunnel
// or VPN; without any, "127.0.0.1" (no network: only the computer itself is searched).
std::vector<std::string> EnderecosDoComputador(const std::vector<std::string> &Resolvidos,
                                               const std::vector<TInterfaceDeRede> &Interfaces,
                                               const std::string &TabelaDeRotas);

// The interface of the default IPv4 route in a /proc/net/route text, or "" when there
// is none that is up.
std::string InterfaceDaRotaPadrao(const std::string &TabelaDeRotas);

} // namespace Platform
