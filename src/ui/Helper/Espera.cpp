#include "Helper/Espera.h"

#include "Helper/EntradaRetida.h"
#include "Threading/Synchronize.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <exception>

void TEspera::AoTerminar(const ITaskPtr &Tarefa, QObject *Contexto, std::function<void()> Retorno) {
  // A queued call on a QObject is dropped with the object; the QPointer also covers a
  // Contexto that is gone before the call is even queued.
  Tarefa->AoTerminar([Contexto = QPointer<QObject>(Contexto), Retorno = std::move(Retorno)] {
    if (Contexto)
      QMetaObject::invokeMethod(Contexto.data(), Retorno, Qt::QueuedConnection);
  });
}

void TEspera::Aguardar(const ITaskPtr &Tarefa, TEntradaRetida *Retida) {
  if (!Tarefa)
    return;
  QEventLoop Laco;
  bool Terminada = false;
  AoTerminar(Tarefa, &Laco, [&] {
    Terminada = true;
    Laco.quit();
  });
  if (Retida)
    Retida->Iniciar();
  while (!Terminada) {
    // Once the application has been told to quit, a new event loop returns at once;
    // the queued end is then waited for event by event, still without asking.
    if (Laco.exec() < 0)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  if (Retida)
    Retida->Terminar();
}

void TEspera::ExecutarTarefa(const std::function<void()> &Trabalho, TEntradaRetida *Retida) {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !IsMainThread() ||
      (Retida && Retida->Retendo())) {
    Trabalho();
    return;
  }
  std::exception_ptr Erro;
  // The task ends before the wait does, so what it refers to here outlives it.
  Aguardar(TTask::Run([&] {
             try {
               Trabalho();
             } catch (...) {
               Erro = std::current_exception();
             }
           }),
           Retida);
  if (Erro)
    std::rethrow_exception(Erro);
}
