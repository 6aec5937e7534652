// Waiting on the user-interface thread for work that ends elsewhere (a worker task, an
// installation run). The thread runs its own event loop meanwhile, so the calls the
// work hands over to it (Synchronize), the window's painting and its timers go on; the
// loop ends on the work's end, handed to it as a queued call, never by asking again
// and again whether the work is over.
//
//   TEsperaPorFim Espera;
//   Tarefa->AoTerminar([&Espera] { Espera.Terminar(); });
//   Espera.Aguardar();
#pragma once

#include "Threading/Task.h"

#include <QEventLoop>

class TEsperaPorFim {
public:
  TEsperaPorFim() = default;
  TEsperaPorFim(const TEsperaPorFim &) = delete;
  TEsperaPorFim &operator=(const TEsperaPorFim &) = delete;

  // The work is over: from any thread, once, as the last thing done with this object
  // (the waiting thread may let it go as soon as the call reaches it).
  void Terminar();
  // On the thread that made this object: returns once Terminar has reached it.
  void Aguardar();

private:
  QEventLoop FLaco;
  bool FTerminada = false; // set and read on the waiting thread only
};

// Waits, as TEsperaPorFim does, until Tarefa has ended (completed, cancelled or failed).
void AguardarTarefa(const ITaskPtr &Tarefa);
