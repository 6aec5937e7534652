// Windows Sockets for the calls of the platform: started once, on first use, and
// left running until the process ends.
#pragma once

#include "Manipulador.h"

#include <cstdint>

namespace Platform {
bool IniciarSockets(); // false when Windows Sockets 2.2 is not available

// A socket of Windows Sockets, closed with closesocket. SOCKET is an unsigned integer as
// wide as a pointer; INVALID_SOCKET is its largest value.
struct TTipoSoquete {
  using TValor = std::uintptr_t; // SOCKET
  static constexpr TValor Nenhum = ~TValor(0);
  static bool Vazio(TValor S) noexcept { return S == Nenhum; }
  static bool Fechar(TValor S) noexcept; // closesocket
};
using TSoqueteAberto = TAberto<TTipoSoquete>;
} // namespace Platform
