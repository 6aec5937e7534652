#include "Helper/Espera.h"

#include <QCoreApplication>

void TEsperaPorFim::Terminar() {
  QMetaObject::invokeMethod(
      &FLaco,
      [this] {
        FTerminada = true;
        FLaco.quit();
      },
      Qt::QueuedConnection);
}

void TEsperaPorFim::Aguardar() {
  while (!FTerminada) {
    // Once the application has been told to quit, a new event loop returns at once;
    // the queued end is then waited for event by event, still without asking.
    if (FLaco.exec() < 0)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void AguardarTarefa(const ITaskPtr &Tarefa) {
  if (!Tarefa)
    return;
  TEsperaPorFim Espera;
  Tarefa->AoTerminar([&Espera] { Espera.Terminar(); });
  Espera.Aguardar();
}
