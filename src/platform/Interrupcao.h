// The user's request to stop a command-line run (SIGINT, SIGTERM), as a flag that long
// work checks between pieces so that it can stop and clean up after itself.
#pragma once

namespace Platform {

namespace Interrupcao {
void Instalar();
bool Solicitada();
int Sinal(); // the signal that asked, 0 when none
} // namespace Interrupcao

} // namespace Platform
