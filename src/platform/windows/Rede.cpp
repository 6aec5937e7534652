// Network: the computer's name, its IPv4 addresses, interfaces and adapters, read
// from Windows Sockets and the IP Helper's adapter lists.
#include "windows/Sockets.h"
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>
#include <windows.h>

#include <algorithm>
#include <set>

namespace Platform {
namespace {

// The adapter list with their IPv4 addresses, in the system's order; empty when it
// cannot be read.
std::vector<unsigned char> ListaDeAdaptadores() {
  constexpr ULONG Flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  ULONG Tamanho = 16 * 1024;
  std::vector<unsigned char> Buffer;
  for (int Tentativa = 0; Tentativa < 4; ++Tentativa) {
    Buffer.assign(Tamanho, 0);
    const ULONG R = GetAdaptersAddresses(AF_INET, Flags, nullptr,
                                         reinterpret_cast<IP_ADAPTER_ADDRESSES *>(Buffer.data()), &Tamanho);
    if (R == ERROR_SUCCESS)
      return Buffer;
    if (R != ERROR_BUFFER_OVERFLOW)
      break;
  }
  return {};
}

const IP_ADAPTER_ADDRESSES *Primeiro(const std::vector<unsigned char> &Lista) {
  return Lista.empty() ? nullptr : reinterpret_cast<const IP_ADAPTER_ADDRESSES *>(Lista.data());
}

std::uint32_t Ipv4(const SOCKET_ADDRESS &Endereco) {
  if (!Endereco.lpSockaddr || Endereco.lpSockaddr->sa_family != AF_INET)
    return 0;
  return ntohl(reinterpret_cast<const sockaddr_in *>(Endereco.lpSockaddr)->sin_addr.s_addr);
}

std::string Texto(std::uint32_t Endereco) {
  return std::to_string(Endereco >> 24) + "." + std::to_string((Endereco >> 16) & 255) + "." +
         std::to_string((Endereco >> 8) & 255) + "." + std::to_string(Endereco & 255);
}

// Texts of the older IP Helper calls are in the system's ANSI code page.
std::wstring LargoAnsi(const char *Texto) {
  const int N = MultiByteToWideChar(CP_ACP, 0, Texto, -1, nullptr, 0);
  if (N <= 1)
    return {};
  std::wstring Saida(std::size_t(N), L'\0');
  MultiByteToWideChar(CP_ACP, 0, Texto, -1, Saida.data(), N);
  Saida.resize(std::size_t(N - 1));
  return Saida;
}

bool Loopback(const IP_ADAPTER_ADDRESSES &A) { return A.IfType == IF_TYPE_SOFTWARE_LOOPBACK; }

} // namespace

std::string TWindowsPlatform::ComputerName() {
  wchar_t Nome[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD Tamanho = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(Nome, &Tamanho))
    return {};
  std::string Saida = Utf8(std::wstring(Nome, Tamanho));
  if (Saida.size() > 15)
    Saida.resize(15);
  return Saida;
}

// The addresses the host name resolves to, in the resolver's order. Windows answers
// its own name with the machine's network addresses; should it give loopback only,
// the first adapter that is up stands for the machine, else the machine itself.
std::vector<std::string> TWindowsPlatform::HostAddresses() {
  std::vector<std::string> Enderecos;
  if (!IniciarSockets())
    return Enderecos;
  char Nome[256] = {};
  if (gethostname(Nome, sizeof(Nome) - 1) != 0)
    return Enderecos;
  addrinfo Dica{};
  Dica.ai_family = AF_INET;
  Dica.ai_socktype = SOCK_STREAM;
  addrinfo *Lista = nullptr;
  if (getaddrinfo(Nome, nullptr, &Dica, &Lista) != 0)
    return Enderecos;
  std::set<std::string> Vistos;
  bool SoLoopback = true;
  for (addrinfo *A = Lista; A != nullptr; A = A->ai_next) {
    const std::uint32_t N = ntohl(reinterpret_cast<const sockaddr_in *>(A->ai_addr)->sin_addr.s_addr);
    SoLoopback = SoLoopback && (N >> 24) == 127;
    if (Vistos.insert(Texto(N)).second)
      Enderecos.push_back(Texto(N));
  }
  freeaddrinfo(Lista);
  if (Enderecos.empty() || !SoLoopback)
    return Enderecos;
  const std::vector<unsigned char> Adaptadores = ListaDeAdaptadores();
  for (const IP_ADAPTER_ADDRESSES *A = Primeiro(Adaptadores); A; A = A->Next) {
    if (Loopback(*A) || A->OperStatus != IfOperStatusUp)
      continue;
    for (const IP_ADAPTER_UNICAST_ADDRESS *U = A->FirstUnicastAddress; U; U = U->Next) {
      if (const std::uint32_t N = Ipv4(U->Address); N != 0 && (N >> 24) != 127)
        return {Texto(N)};
    }
  }
  return {"127.0.0.1"};
}

std::optional<std::vector<TNetInterface>> TWindowsPlatform::NetworkInterfaces() {
  const std::vector<unsigned char> Adaptadores = ListaDeAdaptadores();
  if (Adaptadores.empty())
    return std::nullopt;
  std::vector<TNetInterface> Interfaces;
  for (const IP_ADAPTER_ADDRESSES *A = Primeiro(Adaptadores); A; A = A->Next) {
    for (const IP_ADAPTER_UNICAST_ADDRESS *U = A->FirstUnicastAddress; U; U = U->Next) {
      const std::uint32_t N = Ipv4(U->Address);
      if (N == 0)
        continue;
      TNetInterface I;
      I.Address = N;
      const unsigned Prefixo = std::min<unsigned>(U->OnLinkPrefixLength, 32);
      I.Netmask = Prefixo == 0 ? 0 : ~std::uint32_t(0) << (32 - Prefixo);
      I.Loopback = Loopback(*A);
      I.Up = A->OperStatus == IfOperStatusUp;
      // Point-to-point links and tunnels carry no broadcast.
      I.BroadcastSupport = !I.Loopback && A->IfType != IF_TYPE_PPP && A->IfType != IF_TYPE_TUNNEL;
      I.Broadcast = I.BroadcastSupport ? (N | ~I.Netmask) : 0;
      Interfaces.push_back(I);
    }
  }
  return Interfaces;
}

// The adapter table of the IP Helper in its chained order (it holds no loopback): the
// first adapter's hardware address identifies the machine, as the retail system
// reads it. The size is learnt first; an empty or unreadable table gives no adapter.
std::vector<TNetAdapter> TWindowsPlatform::NetworkAdapters() {
  std::vector<TNetAdapter> Saida;
  ULONG Tamanho = 0;
  for (int Tentativa = 0; Tentativa < 4; ++Tentativa) {
    if (GetAdaptersInfo(nullptr, &Tamanho) != ERROR_BUFFER_OVERFLOW || Tamanho == 0)
      return Saida;
    std::vector<unsigned char> Buffer(Tamanho, 0);
    auto *Lista = reinterpret_cast<IP_ADAPTER_INFO *>(Buffer.data());
    const ULONG R = GetAdaptersInfo(Lista, &Tamanho);
    if (R == ERROR_BUFFER_OVERFLOW)
      continue; // an adapter came meanwhile
    if (R != ERROR_SUCCESS)
      return Saida;
    for (const IP_ADAPTER_INFO *A = Lista; A; A = A->Next) {
      TNetAdapter N;
      N.Description = Utf8(LargoAnsi(A->Description));
      N.HardwareAddress.assign(A->Address, A->Address + std::min<UINT>(A->AddressLength, 8));
      Saida.push_back(std::move(N));
    }
    return Saida;
  }
  return Saida;
}

} // namespace Platform
