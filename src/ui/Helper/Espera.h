// The one way the user interface waits for work: the work is a task of the worker pool
// (the program's task library), and its end comes back to the user-interface thread as
// a call on a QObject, queued, so that the call is dropped when that object is gone
// first. A view never hands itself to a worker.
//
// Two shapes, both on the user-interface thread:
//  - AoTerminar: Retorno runs on Contexto once the task has ended; nothing waits.
//  - Aguardar / Executar: the step behaves as if the work ran on this thread (Executar
//    answers its result or raises its error), while the thread runs its own event loop
//    meanwhile, so the calls the work hands over to it (Synchronize), the window's
//    painting and its timers go on. The loop ends on the task's end, never by asking
//    again and again whether the work is over.
//
// The input the user gives during such a wait normally reaches the window at once;
// given a TEntradaRetida, the keys, clicks and the closing of the window that arrive
// while the work runs are held and handed on, in their order, when that object ends.
#pragma once

#include "Threading/Task.h"

#include <QObject>
#include <functional>
#include <optional>
#include <type_traits>

class TEntradaRetida;

class TEspera {
public:
  TEspera() = delete;

  // Retorno runs on Contexto's thread once Tarefa has ended (completed, cancelled or
  // failed), through Contexto's event queue even when it has already ended; never once
  // Contexto is gone.
  static void AoTerminar(const ITaskPtr &Tarefa, QObject *Contexto, std::function<void()> Retorno);

  // Returns once Tarefa has ended, this thread's event loop running meanwhile.
  static void Aguardar(const ITaskPtr &Tarefa, TEntradaRetida *Retida = nullptr);

  // Trabalho as a task of the worker pool, waited for as Aguardar does: its result, or
  // its error raised here. Off the user-interface thread, without a Qt application, or
  // inside a wait that already holds Retida's input, it runs at once on the caller.
  template <typename F>
  static auto Executar(F Trabalho, TEntradaRetida *Retida = nullptr) -> decltype(Trabalho()) {
    using R = decltype(Trabalho());
    if constexpr (std::is_void_v<R>) {
      ExecutarTarefa([&] { Trabalho(); }, Retida);
    } else {
      std::optional<R> Resultado;
      ExecutarTarefa([&] { Resultado.emplace(Trabalho()); }, Retida);
      return std::move(*Resultado);
    }
  }

private:
  static void ExecutarTarefa(const std::function<void()> &Trabalho, TEntradaRetida *Retida);
};
