#include "Interrupcao.h"

#include <csignal>

namespace Platform::Interrupcao {
namespace {
volatile std::sig_atomic_t SinalRecebido = 0;

// Only notes the request: the work stops at its next check and removes what it made.
// A second signal ends the process at once.
extern "C" void AoReceber(int Sinal) {
  if (SinalRecebido != 0) {
    std::signal(Sinal, SIG_DFL);
    std::raise(Sinal);
    return;
  }
  SinalRecebido = Sinal;
}
} // namespace

void Instalar() {
  struct sigaction Acao {};
  Acao.sa_handler = AoReceber;
  sigemptyset(&Acao.sa_mask);
  Acao.sa_flags = SA_RESTART; // the work checks the flag between pieces
  sigaction(SIGINT, &Acao, nullptr);
  sigaction(SIGTERM, &Acao, nullptr);
}

bool Solicitada() { return SinalRecebido != 0 || Escopo::Solicitado(); }
int Sinal() { return int(SinalRecebido); }

} // namespace Platform::Interrupcao
