// Programs the installation starts and waits for on Windows (regsvr32): no window, a
// time limit, and everything the program started stopped with it when it runs out, so
// that nothing it left waits on beyond the run.
#pragma once

#include "FimDoPrograma.h"

#include <string>

namespace Platform {

// Runs Programa (a full path) with Argumentos after its quoted name on its command line,
// without a window, and waits for it at most LimiteMs; named Nome in the answer. One
// that has not ended by then is terminated with the programs it started (its job).
TFimDoPrograma ExecutarEsperando(const std::string &Programa, const std::string &Argumentos,
                                 const std::string &Nome, int LimiteMs);

} // namespace Platform
