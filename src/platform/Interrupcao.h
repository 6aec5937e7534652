// The request to stop a run, as a flag that long work checks between pieces so that it
// can stop and clean up after itself. A command-line run is asked by a signal (SIGINT,
// SIGTERM); the wizard asks its own run when the window closes during it. Both reach
// the work through Solicitada, so it stops at the same places and cleans up the same
// way whoever asked.
#pragma once

#include <atomic>
#include <string>
#include <utility>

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
// True when a signal asked the process to stop, or when the run this thread works for
// (see Escopo) was asked to stop.
bool Solicitada();
int Sinal(); // the signal that asked, 0 when none

// One run's own stop request, for a front end that stops a run without a signal.
class Pedido {
public:
  void Solicitar() { FSolicitado.store(true); }
  bool Solicitado() const { return FSolicitado.load(); }

private:
  std::atomic<bool> FSolicitado{false};
};

// While it lives, the calling thread works for the run of Pedido: Solicitada also
// answers that run's request. Scopes nest; the previous one comes back at the end.
class Escopo {
public:
  explicit Escopo(const Pedido &P) : FAnterior(std::exchange(Atual(), &P)) {}
  ~Escopo() { Atual() = FAnterior; }
  Escopo(const Escopo &) = delete;
  Escopo &operator=(const Escopo &) = delete;

  // True when the thread works for a run that was asked to stop.
  static bool Solicitado() { return Atual() != nullptr && Atual()->Solicitado(); }

private:
  static const Pedido *&Atual() {
    static thread_local const Pedido *PedidoDaThread = nullptr;
    return PedidoDaThread;
  }
  const Pedido *FAnterior;
};
} // namespace Interrupcao

} // namespace Platform
