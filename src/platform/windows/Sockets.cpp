#include "windows/Sockets.h"

#include <winsock2.h>

namespace Platform {

bool IniciarSockets() {
  static const bool Pronto = [] {
    WSADATA Dados{};
    return WSAStartup(MAKEWORD(2, 2), &Dados) == 0;
  }();
  return Pronto;
}

} // namespace Platform
