/*
 * Supplies the closing call for three handle kinds, a runtime file descriptor, a kernel handle and
 * local memory, each reporting success as true.
 */
#include "Manipulador.h"

#include <windows.h>

#include <io.h>
#include <type_traits>

namespace Platform {

static_assert(std::is_same_v<TTipoManipulador::TValor, HANDLE>);

bool TTipoDescritor::Fechar(TValor Fd) noexcept { return _close(Fd) == 0; }

bool TTipoManipulador::Fechar(TValor H) noexcept { return CloseHandle(H) != FALSE; }

bool TTipoMemoriaLocal::Fechar(TValor M) noexcept { return LocalFree(M) == nullptr; }

} // namespace Platform
