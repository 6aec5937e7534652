/*
 * Closing for TTipoDescritor, which is true only when close succeeds.
 */
#include "Manipulador.h"

#include <unistd.h>

namespace Platform {

bool TTipoDescritor::Fechar(TValor Fd) noexcept { return close(Fd) == 0; }

} // namespace Platform
