// The TCP record of the socket came with Windows 10 1703 (the product's floor is 10).
#ifndef NTDDI_VERSION
#define NTDDI_VERSION 0x0A000003 // NTDDI_WIN10_RS2
#endif
#include "Soquete.h"

#include <winsock2.h>

#include <mstcpip.h>
#include <ws2tcpip.h>

namespace Platform::Soquete {

// SIO_TCP_INFO came with Windows 10 1703; elsewhere (and under Wine) it fails, and the
// caller goes by what it has read itself.
std::optional<std::uint64_t> BytesRecebidos(std::intptr_t Socket) {
  if (Socket < 0)
    return std::nullopt;
  DWORD Versao = 0;
  TCP_INFO_v0 Info{};
  DWORD Devolvidos = 0;
  if (WSAIoctl(SOCKET(Socket), SIO_TCP_INFO, &Versao, sizeof(Versao), &Info, sizeof(Info), &Devolvidos,
               nullptr, nullptr) != 0 ||
      Devolvidos < sizeof(Info))
    return std::nullopt;
  return std::uint64_t(Info.BytesIn);
}

void Encerrar(std::intptr_t Socket) {
  if (Socket >= 0)
    shutdown(SOCKET(Socket), SD_BOTH);
}

} // namespace Platform::Soquete
