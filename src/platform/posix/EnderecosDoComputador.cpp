#include "posix/EnderecosDoComputador.h"

#include <algorithm>
#include <cstdint>

namespace Platform {

namespace {
bool Loopback(const std::string &Endereco) { return Endereco.rfind("127.", 0) == 0; }

std::string Texto(std::uint32_t Endereco) {
  return std::to_string(Endereco >> 24) + '.' + std::to_string((Endereco >> 16) & 0xFF) + '.' +
         std::to_string((Endereco >> 8) & 0xFF) + '.' + std::to_string(Endereco & 0xFF);
}

bool DaRede(const NetInterface &I) {
  return I.Up && !I.Loopback && (I.Address >> 24) != 127 && I.Address != 0;
}
} // namespace

std::vector<std::string> EnderecosDoComputador(const std::vector<std::string> &Resolvidos,
                                               const std::vector<NetInterface> &Interfaces) {
  if (Resolvidos.empty() || !std::all_of(Resolvidos.begin(), Resolvidos.end(), Loopback))
    return Resolvidos;
  std::vector<std::string> DasInterfaces;
  for (const NetInterface &I : Interfaces) {
    const std::string Endereco = Texto(I.Address);
    if (DaRede(I) && std::find(DasInterfaces.begin(), DasInterfaces.end(), Endereco) == DasInterfaces.end())
      DasInterfaces.push_back(Endereco);
  }
  return DasInterfaces.empty() ? Resolvidos : DasInterfaces;
}

} // namespace Platform
