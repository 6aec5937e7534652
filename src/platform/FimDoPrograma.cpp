/*
 * Chooses a program's wait limit, letting KAP_LIMITE_PROGRAMAS shorten it.
 */
#include "FimDoPrograma.h"

#include <cstdlib>

namespace Platform {

int LimiteDoPrograma(int PadraoMs) {
  const char *Texto = std::getenv("KAP_LIMITE_PROGRAMAS");
  if (Texto == nullptr || *Texto == '\0')
    return PadraoMs;
  char *Fim = nullptr;
  const long Segundos = std::strtol(Texto, &Fim, 10);
  // Only whole seconds below the default count: with 60000, "5" gives 5000, while "60" and "5s"
  // give 60000.
  if (*Fim != '\0' || Segundos <= 0 || Segundos >= PadraoMs / 1000)
    return PadraoMs;
  return int(Segundos * 1000);
}

} // namespace Platform
