#include "Interrupcao.h"

#include <csignal>
#include <unistd.h>

namespace Platform::Interrupcao {
namespace {
volatile std::sig_atomic_t SinalRecebido = 0;

// The notices as the handler writes them, made beforehand: a signal handler may only
// write bytes that are ready.
std::string AvisoPrimeiro;
std::string AvisoSegundo;

void Escrever(const std::string &Texto) {
  for (std::size_t Feito = 0; Feito < Texto.size();) {
    const ssize_t N = write(STDERR_FILENO, Texto.data() + Feito, Texto.size() - Feito);
    if (N <= 0)
      return;
    Feito += std::size_t(N);
  }
}

// Only notes the request and says so: the work stops at its next check and removes
// what it made. A second signal ends the process at once.
extern "C" void AoReceber(int Sinal) {
  if (SinalRecebido != 0) {
    Escrever(AvisoSegundo);
    std::signal(Sinal, SIG_DFL);
    std::raise(Sinal);
    return;
  }
  SinalRecebido = Sinal;
  Escrever(AvisoPrimeiro);
}
} // namespace

void Instalar(const TAvisos &Avisos) {
  const bool Terminal = isatty(STDERR_FILENO) == 1;
  // On a terminal the first notice replaces the progress line (carriage return, erase
  // the line), which the run's next status then rewrites; the last one ends its line.
  AvisoPrimeiro = Avisos.Primeiro.empty() ? std::string()
                  : Terminal              ? "\r\033[K" + Avisos.Primeiro
                                          : Avisos.Primeiro + "\n";
  AvisoSegundo = Avisos.Segundo.empty() ? std::string()
                 : Terminal             ? "\r\033[K" + Avisos.Segundo + "\n"
                                        : Avisos.Segundo + "\n";
  struct sigaction Acao {};
  Acao.sa_handler = AoReceber;
  sigemptyset(&Acao.sa_mask);
  Acao.sa_flags = SA_RESTART; // the work checks the flag between pieces
  sigaction(SIGINT, &Acao, nullptr);
  sigaction(SIGTERM, &Acao, nullptr);
}

int Sinal() { return int(SinalRecebido); }

} // namespace Platform::Interrupcao
