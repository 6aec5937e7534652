/*
 * Picks the computer's own IPv4 addresses. Resolver answers pass through unless all are loopback;
 * then the default route's interface is used, else the first hardware interface that is no bridge,
 * tunnel or container, else 127.0.0.1. Addresses are 32-bit numbers with the first octet in the
 * top byte.
 */
#include "posix/EnderecosDoComputador.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>

namespace Platform {

namespace {
bool Loopback(const std::string &Endereco) { return Endereco.rfind("127.", 0) == 0; }

std::string Texto(std::uint32_t Endereco) {
  return std::to_string(Endereco >> 24) + '.' + std::to_string((Endereco >> 16) & 0xFF) + '.' +
         std::to_string((Endereco >> 8) & 0xFF) + '.' + std::to_string(Endereco & 0xFF);
}

bool DaRede(const TNetInterface &I) {
  return I.Up && !I.Loopback && (I.Address >> 24) != 127 && I.Address != 0;
}

// Interfaces that software makes for itself: bridges of containers and virtual
// machines, their virtual cables, tunnels and VPNs. Their networks are not the
// store's.
bool Virtual(const TInterfaceDeRede &I) {
  if (I.Ponte || !I.Dispositivo)
    return true;
  for (const char *Prefixo : {"docker", "virbr", "br-", "veth", "tun", "tap", "wg", "vboxnet", "vmnet",
                              "lxcbr", "lxdbr", "podman", "cni", "flannel", "zt", "tailscale"})
    if (I.Nome.rfind(Prefixo, 0) == 0)
      return true;
  return false;
}
} // namespace

std::string InterfaceDaRotaPadrao(const std::string &TabelaDeRotas) {
  constexpr unsigned long RtfUp = 0x1;
  std::istringstream Linhas(TabelaDeRotas);
  std::string Linha, Escolhida;
  unsigned long MenorMetrica = std::numeric_limits<unsigned long>::max();
  std::getline(Linhas, Linha); // the heading
  while (std::getline(Linhas, Linha)) {
    std::istringstream Campos(Linha);
    std::string Nome, Destino, Gateway, Flags, RefCnt, Uso, Metrica, Mascara;
    // A route line starts with interface, destination, gateway, flags, reference count, use,
    // metric and mask; a shorter line is skipped.
    if (!(Campos >> Nome >> Destino >> Gateway >> Flags >> RefCnt >> Uso >> Metrica >> Mascara))
      continue;
    try {
      // A default route has destination and mask 0, and flag bit 0x1 marks it up.
      if (std::stoul(Destino, nullptr, 16) != 0 || std::stoul(Mascara, nullptr, 16) != 0 ||
          (std::stoul(Flags, nullptr, 16) & RtfUp) == 0)
        continue;
      const unsigned long M = std::stoul(Metrica);
      // The comparison is strict, so between equal metrics the first line wins: eth0 at 100 beats
      // wlan0 at 600.
      if (M < MenorMetrica) {
        MenorMetrica = M;
        Escolhida = Nome;
      }
    } catch (const std::exception &) {
      continue; // not a route line
    }
  }
  return Escolhida;
}

std::vector<std::string> EnderecosDoComputador(const std::vector<std::string> &Resolvidos,
                                               const std::vector<TInterfaceDeRede> &Interfaces,
                                               const std::string &TabelaDeRotas) {
  // One non-loopback answer keeps the whole list, loopback entries included.
  if (!Resolvidos.empty() && !std::all_of(Resolvidos.begin(), Resolvidos.end(), Loopback))
    return Resolvidos;
  if (Resolvidos.empty())
    return Resolvidos; // the name does not resolve: no address, as on Windows
  const std::string DaRota = InterfaceDaRotaPadrao(TabelaDeRotas);
  if (!DaRota.empty()) {
    for (const TInterfaceDeRede &I : Interfaces)
      if (I.Nome == DaRota && DaRede(I.Dados))
        return {Texto(I.Dados.Address)};
  }
  for (const TInterfaceDeRede &I : Interfaces)
    if (DaRede(I.Dados) && !Virtual(I))
      return {Texto(I.Dados.Address)};
  return {"127.0.0.1"};
}

} // namespace Platform
