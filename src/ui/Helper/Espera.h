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
// During Executar the keys, clicks and the closing of windows are held (TEntradaRetida)
// and handed on, in their order, once the whole action that waited is over; the ways
// out of the wizard (its close box, "Fechar", Escape) are answered at once. When the
// user closes the wizard during the wait, the wait ends there (EncerrarEsperas).
#pragma once

#include "Threading/Task.h"

#include <QObject>
#include <functional>
#include <memory>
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

  // Trabalho as a task of the worker pool, waited for as Aguardar does, the user's input
  // held meanwhile (in Retida, else in a holder of this call's own): its result, or its
  // error raised here. A wait that EncerrarEsperas ends raises EAbort here while
  // Trabalho goes on to its end unseen; so Trabalho holds by value all it uses (never a
  // view, never the caller's variables by reference). Off the user-interface thread,
  // without a Qt application, or inside a wait that already holds Retida's input, it
  // runs at once on the caller.
  template <typename F>
  static auto Executar(F Trabalho, TEntradaRetida *Retida = nullptr) -> decltype(Trabalho()) {
    using R = decltype(Trabalho());
    if constexpr (std::is_void_v<R>) {
      ExecutarTarefa(std::function<void()>(std::move(Trabalho)), Retida);
    } else {
      auto Resultado = std::make_shared<std::optional<R>>();
      ExecutarTarefa(
          [Trabalho = std::move(Trabalho), Resultado]() mutable { Resultado->emplace(Trabalho()); }, Retida);
      return std::move(**Resultado);
    }
  }

  // The wizard is closing: every Executar under way stops waiting (EAbort).
  static void EncerrarEsperas();

private:
  // False when EncerrarEsperas ended the wait (only when Encerravel).
  static bool Esperar(const ITaskPtr &Tarefa, TEntradaRetida *Retida, bool Encerravel);
  static void ExecutarTarefa(std::function<void()> Trabalho, TEntradaRetida *Retida);
};
