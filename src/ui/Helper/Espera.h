// Waiting on the user-interface thread for work that ends on a worker.
#pragma once

#include <functional>

// Returns once Pronto answers true. Meanwhile this thread runs its own event loop, so
// the calls the worker hands over to it (Synchronize) and the window's painting go on;
// Pronto is asked again every few milliseconds.
void AguardarProcessandoEventos(const std::function<bool()> &Pronto);
