// Ctrl+C, Ctrl+Break and the console being closed ask a command-line run to stop; the
// handler (on a thread of its own) sets the flag that the run checks between pieces and
// says so at once. A second Ctrl+C ends the process there and then.
#include "Interrupcao.h"
#include "windows/Console.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace Platform {

namespace {
std::atomic<int> SinalRecebido{0};
Interrupcao::TAvisos Avisos;
bool ErroEhConsole = false;

void Avisar(const std::string &Texto, bool Ultimo) {
  if (Texto.empty())
    return;
  const HANDLE Erro = GetStdHandle(STD_ERROR_HANDLE);
  if (!ErroEhConsole) {
    EscreverNoPadrao(Erro, Texto + "\n");
    return;
  }
  // On the console the first notice takes the place of the progress line.
  CONSOLE_SCREEN_BUFFER_INFO Info{};
  if (GetConsoleScreenBufferInfo(Erro, &Info)) {
    const COORD Inicio{0, Info.dwCursorPosition.Y};
    DWORD Escritos = 0;
    FillConsoleOutputCharacterW(Erro, L' ', DWORD(Info.dwSize.X), Inicio, &Escritos);
    SetConsoleCursorPosition(Erro, Inicio);
  }
  EscreverNoPadrao(Erro, Ultimo ? Texto + "\n" : Texto);
}

BOOL WINAPI AoControle(DWORD Evento) {
  const int Sinal = Evento == CTRL_C_EVENT ? SIGINT : SIGTERM;
  int Nenhum = 0;
  if (!SinalRecebido.compare_exchange_strong(Nenhum, Sinal)) {
    Avisar(Avisos.Segundo, true);
    // At once and without cleaning up, as the user asked: not even the libraries'
    // own ending, which waits for threads.
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
  }
  Avisar(Avisos.Primeiro, false);
  return TRUE; // handled: the run ends by itself after cleaning up
}
} // namespace

void Interrupcao::Instalar(const TAvisos &Dados) {
  Avisos = Dados;
  DWORD Modo = 0;
  ErroEhConsole = GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &Modo) != FALSE;
  SetConsoleCtrlHandler(AoControle, TRUE);
}
int Interrupcao::Sinal() { return SinalRecebido.load(); }

} // namespace Platform
