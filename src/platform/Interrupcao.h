// The request by a signal to stop a command-line run (SIGINT, SIGTERM; on Windows Ctrl+C,
// Ctrl+Break, the console closed). It is not a second way to cancel: the signal feeds the
// platform's one cancellation (Cancelamento), which the run's own token follows, so the
// run stops at the same places and cleans up the same way whether a signal or the
// wizard (cancelling the token) asked.
#pragma once

#include "Platform.h"

#include <string>

namespace Platform {

namespace Interrupcao {
// What the process says on its standard error when it is asked to stop, the moment the
// request arrives (the run itself may take a while to reach its next check): Primeiro
// at the first request, after which the run stops and removes its temporary files;
// Segundo at a second one, after which the process ends at once, without cleaning up.
// On a terminal Primeiro takes the place of the progress line; elsewhere each is a line.
struct TAvisos {
  std::string Primeiro;
  std::string Segundo;
};
void Instalar(const TAvisos &Avisos = {});
int Sinal(); // the signal that asked, 0 when none
// Cancelled once a signal asked the process to stop; never before Instalar.
ICancellation &Cancelamento();
} // namespace Interrupcao

} // namespace Platform
