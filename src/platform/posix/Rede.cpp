/*
 * Network facts for this machine: its host name, its IPv4 addresses, its interfaces and its
 * hardware adapters. InterfacesComNome walks the getifaddrs list and adds sysfs facts for each
 * interface name. NetworkInterfaces keeps only the plain interface data from that list.
 * HostAddresses combines the addresses the host name resolves to with the same interface list and
 * the text of /proc/net/route, and EnderecosDoComputador makes the final choice from them.
 * NetworkAdapters works on its own, from the interface index list and each interface's sysfs type
 * and address files.
 */
#include "posix/PosixPlatform.h"

#include "posix/EnderecosDoComputador.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace Platform {
namespace {

std::string LerTexto(const std::string &Caminho) {
  std::ifstream F(Caminho);
  std::ostringstream Texto;
  Texto << F.rdbuf();
  return Texto.str();
}

bool Existe(const std::string &Caminho) {
  struct stat S {};
  return stat(Caminho.c_str(), &S) == 0;
}

// The IPv4 addresses of the interfaces, in the kernel's order, with their names and
// what sysfs says of them; none when the list cannot be read.
std::optional<std::vector<TInterfaceDeRede>> InterfacesComNome() {
  ifaddrs *Lista = nullptr;
  if (getifaddrs(&Lista) != 0)
    return std::nullopt;
  std::vector<TInterfaceDeRede> Interfaces;
  for (ifaddrs *I = Lista; I != nullptr; I = I->ifa_next) {
    if (I->ifa_addr == nullptr || I->ifa_addr->sa_family != AF_INET)
      continue;
    TInterfaceDeRede R;
    TNetInterface &N = R.Dados;
    R.Nome = I->ifa_name ? I->ifa_name : "";
    // Addresses are stored in host byte order through ntohl, so comparisons and masks work on
    // plain integers.
    N.Address = ntohl(reinterpret_cast<const sockaddr_in *>(I->ifa_addr)->sin_addr.s_addr);
    if (I->ifa_netmask)
      N.Netmask = ntohl(reinterpret_cast<const sockaddr_in *>(I->ifa_netmask)->sin_addr.s_addr);
    // A broadcast address is taken only when the interface has the broadcast flag and the entry
    // carries one; otherwise the field keeps its default.
    if ((I->ifa_flags & IFF_BROADCAST) && I->ifa_broadaddr)
      N.Broadcast = ntohl(reinterpret_cast<const sockaddr_in *>(I->ifa_broadaddr)->sin_addr.s_addr);
    N.Up = (I->ifa_flags & IFF_UP) != 0;
    N.BroadcastSupport = (I->ifa_flags & IFF_BROADCAST) != 0;
    N.Loopback = (I->ifa_flags & IFF_LOOPBACK) != 0;
    // Whether sysfs shows a bridge folder and a device entry under this name. A missing entry
    // reads as false.
    const std::string Sys = "/sys/class/net/" + R.Nome;
    R.Ponte = Existe(Sys + "/bridge");
    R.Dispositivo = Existe(Sys + "/device");
    Interfaces.push_back(std::move(R));
  }
  // The list is freed only after the loop, since ifa_name and the address records point into it;
  // R.Nome has already copied the name.
  freeifaddrs(Lista);
  return Interfaces;
}

} // namespace

std::string TPosixPlatform::ComputerName() {
  char Buffer[256] = {};
  // One byte is held back so a name that gethostname truncates still ends in the zero the buffer
  // was filled with.
  if (gethostname(Buffer, sizeof(Buffer) - 1) != 0)
    return {};
  std::string Nome(Buffer);
  // The name is cut to 15 characters, e.g. "workstation-long-name" becomes "workstation-lon".
  if (Nome.size() > 15)
    Nome.resize(15);
  return Nome;
}

std::vector<std::string> TPosixPlatform::HostAddresses() {
  std::vector<std::string> Enderecos;
  char Nome[256] = {};
  if (gethostname(Nome, sizeof(Nome) - 1) != 0)
    return Enderecos;
  addrinfo Dica{};
  Dica.ai_family = AF_INET;
  Dica.ai_socktype = SOCK_STREAM;
  addrinfo *Lista = nullptr;
  if (getaddrinfo(Nome, nullptr, &Dica, &Lista) != 0)
    return Enderecos;
  // getaddrinfo may give the same address more than once; Vistos keeps only its first appearance,
  // in the resolver's order.
  std::set<std::string> Vistos;
  for (addrinfo *A = Lista; A != nullptr; A = A->ai_next) {
    char Texto[INET_ADDRSTRLEN] = {};
    const auto *Sin = reinterpret_cast<const sockaddr_in *>(A->ai_addr);
    if (inet_ntop(AF_INET, &Sin->sin_addr, Texto, sizeof(Texto)) && Vistos.insert(Texto).second)
      Enderecos.emplace_back(Texto);
  }
  freeaddrinfo(Lista);
  const auto Interfaces = InterfacesComNome();
  // When the interfaces cannot be read, an empty list is passed instead of failing the whole
  // answer.
  return EnderecosDoComputador(Enderecos, Interfaces ? *Interfaces : std::vector<TInterfaceDeRede>{},
                               LerTexto("/proc/net/route"));
}

std::optional<std::vector<TNetInterface>> TPosixPlatform::NetworkInterfaces() {
  const auto Lista = InterfacesComNome();
  if (!Lista)
    return std::nullopt;
  std::vector<TNetInterface> Interfaces;
  for (const TInterfaceDeRede &I : *Lista)
    Interfaces.push_back(I.Dados);
  return Interfaces;
}

std::vector<TNetAdapter> TPosixPlatform::NetworkAdapters() {
  // Interfaces with a hardware address, in the kernel's order, loopback left out.
  std::vector<TNetAdapter> Adaptadores;
  if (struct if_nameindex *Indices = if_nameindex()) {
    // The index list ends at an entry whose index is 0.
    for (struct if_nameindex *I = Indices; I->if_index != 0 && I->if_name != nullptr; ++I) {
      const std::string Nome = I->if_name;
      const std::string Base = "/sys/class/net/" + Nome + "/";
      std::ifstream Tipo(Base + "type");
      int TipoArp = 0;
      // An interface whose type file is missing or unreadable is skipped, as is one of type 772.
      if (!(Tipo >> TipoArp) || TipoArp == 772) // ARPHRD_LOOPBACK
        continue;
      std::ifstream Endereco(Base + "address");
      std::string Texto;
      if (!(Endereco >> Texto))
        continue;
      TNetAdapter A;
      A.Description = Nome;
      // Two hex digits are read every three characters. For "aa:bb:cc:dd:ee:ff" (17 characters) P
      // takes the values 0, 3, … 15, giving 6 bytes. At 18 the loop stops, and it never takes more
      // than 8 bytes.
      for (std::size_t P = 0; P + 1 < Texto.size() && A.HardwareAddress.size() < 8; P += 3)
        A.HardwareAddress.push_back(std::uint8_t(std::stoul(Texto.substr(P, 2), nullptr, 16)));
      Adaptadores.push_back(std::move(A));
    }
    if_freenameindex(Indices);
  }
  return Adaptadores;
}

} // namespace Platform
