// An installation run on a worker task, as the wizard's run step does it: the engine's
// one loop (TInstalacao::ExecutarTudo) on one task of the default pool, tied to the run's token
// (TTaskWithCancelToken), so that stopping the run is cancelling that token. The task
// holds what the run needs (the engine and its observer), not this object, so the front
// end may drop this at any time, even from inside the end-of-run hand-over: the run
// goes on to its end all the same.
#pragma once

#include "Engine/Instalacao.h"
#include "Threading/Task.h"

#include <chrono>
#include <memory>

class TExecucaoEmTarefas {
public:
  // Starts the run.
  static std::shared_ptr<TExecucaoEmTarefas> Iniciar(const TParametrosInstalacao &Parametros,
                                                     std::shared_ptr<IObservadorInstalacao> Observador);

  // The running sub-step stops at its next check (the run's token is cancelled,
  // temporary files removed), no sub-step starts after it, and the end of the run is not
  // handed over (the front end is going away). Does not wait.
  void SolicitarParada();
  // True when no sub-step runs and none will start.
  bool Terminada() const;
  // Waits until Terminada; false when the time ran out first.
  bool AguardarTermino(std::chrono::milliseconds Limite);
  // The task of the run: it ends once the run is Terminada, after the end of the run was
  // handed over. A front end hears of the end through it.
  const ITaskPtr &Tarefa() const { return FTarefa; }

  const TInstalacao &Instalacao() const { return FEstado->Instalacao; }

private:
  struct TEstado {
    TEstado(const TParametrosInstalacao &Parametros, std::shared_ptr<IObservadorInstalacao> AObservador)
        : Observador(std::move(AObservador)), Instalacao(Parametros, *Observador) {}
    std::shared_ptr<IObservadorInstalacao> Observador;
    TInstalacao Instalacao;
  };

  explicit TExecucaoEmTarefas(std::shared_ptr<TEstado> Estado);
  static void Executar(TEstado &Estado);

  std::shared_ptr<TEstado> FEstado;
  ITaskPtr FTarefa;
};
