// An installation run on worker tasks, as the wizard's run step does it: the four
// sub-steps are created together as tasks of the default pool and each one, when it
// ends, starts the next or hands the end of the run to the observer. The run keeps
// itself (and its observer) alive until its last task is over, so the front end may
// drop it at any time, even from inside the end-of-run hand-over.
#pragma once

#include "Engine/Instalacao.h"
#include "Threading/AcoesDeFim.h"
#include "Threading/Task.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TExecucaoEmTarefas : public std::enable_shared_from_this<TExecucaoEmTarefas> {
public:
  // Creates the tasks and starts the folder sub-step.
  static std::shared_ptr<TExecucaoEmTarefas> Iniciar(const TParametrosInstalacao &Parametros,
                                                     std::shared_ptr<IObservadorInstalacao> Observador);

  // The running sub-step stops at its next check (TInstalacao::SolicitarInterrupcao,
  // temporary files removed), no sub-step starts after it, and the end of the run is not
  // handed over (the front end is going away). Does not wait.
  void SolicitarParada();
  // True when no sub-step runs and none will start.
  bool Terminada() const;
  // Waits until Terminada; false when the time ran out first.
  bool AguardarTermino(std::chrono::milliseconds Limite);
  // Acao runs once the run is Terminada, as the last act of its last task; at once on
  // the calling thread when it already is. A front end hears of the end this way
  // instead of asking.
  void AoTerminar(std::function<void()> Acao);

  const TInstalacao &Instalacao() const { return FInstalacao; }

  TExecucaoEmTarefas(const TParametrosInstalacao &Parametros,
                     std::shared_ptr<IObservadorInstalacao> Observador);

private:
  void CriarAmbiente();
  void ExecutarSubEtapa(TSubEtapa SubEtapa);
  void Terminar(bool EntregarFim);

  std::shared_ptr<IObservadorInstalacao> FObservador;
  TInstalacao FInstalacao;
  std::array<ITaskPtr, 4> FTarefas; // CriarDiretorios, CopiarArquivos, RegistrarDLLs, CriarAtalhos
  mutable std::mutex FLock;
  std::condition_variable FFim;
  bool FParada = false;
  bool FTerminada = false;
  TAcoesDeFim FAoTerminar;
};
