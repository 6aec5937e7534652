#include "Helper/Espera.h"

#include "Exceptions.h"
#include "Helper/EntradaRetida.h"
#include "Threading/Synchronize.h"
#include "Threading/ThreadDaJanela.h"

#include <QApplication>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <exception>

namespace {
// Waits that the closing of the wizard ends, innermost last; all on the user-interface
// thread.
QList<QPointer<QEventLoop>> LacosEncerraveis;
int Encerramentos = 0;
} // namespace

void TEspera::AoTerminar(const ITaskPtr &Tarefa, QObject *Contexto, std::function<void()> Retorno) {
  // A queued call on a QObject is dropped with the object; the QPointer also covers a
  // Contexto that is gone before the call is even queued.
  Tarefa->AoTerminar([Contexto = QPointer<QObject>(Contexto), Retorno = std::move(Retorno)] {
    if (Contexto)
      QMetaObject::invokeMethod(Contexto.data(), Retorno, Qt::QueuedConnection);
  });
}

void TEspera::Aguardar(const ITaskPtr &Tarefa, TEntradaRetida *Retida) { Esperar(Tarefa, Retida, false); }

bool TEspera::Esperar(const ITaskPtr &Tarefa, TEntradaRetida *Retida, bool Encerravel) {
  if (!Tarefa)
    return true;
  QEventLoop Laco;
  bool Terminada = false;
  AoTerminar(Tarefa, &Laco, [&] {
    Terminada = true;
    Laco.quit();
  });
  const int Inicio = Encerramentos;
  const auto Encerrada = [&] { return Encerravel && Encerramentos != Inicio; };
  if (Encerravel)
    LacosEncerraveis.append(&Laco);
  if (Retida)
    Retida->Iniciar();
  while (!Terminada && !Encerrada()) {
    // Once the application has been told to quit, a new event loop returns at once;
    // the queued end is then waited for event by event, still without asking.
    if (Laco.exec() < 0)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  if (Retida)
    Retida->Terminar();
  LacosEncerraveis.removeAll(&Laco);
  return !Encerrada();
}

void TEspera::EncerrarEsperas() {
  ++Encerramentos;
  for (const QPointer<QEventLoop> &Laco : LacosEncerraveis) {
    if (Laco)
      Laco->quit();
  }
}

void TEspera::ExecutarTarefa(std::function<void()> Trabalho, TEntradaRetida *Retida) {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !IsMainThread() ||
      (Retida && Retida->Retendo())) {
    Trabalho();
    return;
  }
  std::optional<TEntradaRetida> Propria;
  if (!Retida)
    Retida = &Propria.emplace();
  // Shared with the task: a wait that the closing of the wizard ends leaves it running.
  const auto Erro = std::make_shared<std::exception_ptr>();
  const ITaskPtr Tarefa = TTask::Run([Trabalho = std::move(Trabalho), Erro]() mutable {
    const TThreadDaJanela::TTrabalhoDaJanela DaJanela;
    try {
      Trabalho();
    } catch (...) {
      *Erro = std::current_exception();
    }
  });
  if (!Esperar(Tarefa, Retida, true))
    throw EAbort();
  if (*Erro)
    std::rethrow_exception(*Erro);
}
