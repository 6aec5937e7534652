/*
 * Closes sockets with closesocket and starts Windows Sockets 2.2 only once; a function-local
 * static runs the startup a single time and keeps its result.
 */
#include "windows/Sockets.h"

#include <winsock2.h>

#include <type_traits>

namespace Platform {

static_assert(std::is_same_v<TTipoSoquete::TValor, SOCKET> && TTipoSoquete::Nenhum == INVALID_SOCKET);

bool TTipoSoquete::Fechar(TValor S) noexcept { return closesocket(S) == 0; }

bool IniciarSockets() {
  static const bool Pronto = [] {
    WSADATA Dados{};
    return WSAStartup(MAKEWORD(2, 2), &Dados) == 0;
  }();
  return Pronto;
}

} // namespace Platform
