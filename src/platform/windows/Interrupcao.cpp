// Ctrl+C, Ctrl+Break and the console being closed ask a command-line run to stop; the
// handler only sets the flag that the run checks between pieces.
#include "Interrupcao.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace Platform {

namespace {
std::atomic<int> SinalRecebido{0};

BOOL WINAPI AoControle(DWORD Evento) {
  SinalRecebido = Evento == CTRL_C_EVENT ? SIGINT : SIGTERM;
  return TRUE; // handled: the run ends by itself after cleaning up
}
} // namespace

void Interrupcao::Instalar() { SetConsoleCtrlHandler(AoControle, TRUE); }
bool Interrupcao::Solicitada() { return SinalRecebido.load() != 0 || Interrupcao::Escopo::Solicitado(); }
int Interrupcao::Sinal() { return SinalRecebido.load(); }

} // namespace Platform
