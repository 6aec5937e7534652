#include "Engine/ExecucaoEmTarefas.h"

#include "Threading/Cancellation.h"

TExecucaoEmTarefas::TExecucaoEmTarefas(std::shared_ptr<TEstado> Estado)
    : FEstado(std::move(Estado)),
      FTarefa(TTaskWithCancelToken::Create(TTask::Create([Estado = FEstado] { Executar(*Estado); }),
                                           FEstado->Instalacao.Cancelamento())) {}

std::shared_ptr<TExecucaoEmTarefas>
TExecucaoEmTarefas::Iniciar(const TParametrosInstalacao &Parametros,
                            std::shared_ptr<IObservadorInstalacao> Observador) {
  std::shared_ptr<TExecucaoEmTarefas> Execucao(
      new TExecucaoEmTarefas(std::make_shared<TEstado>(Parametros, std::move(Observador))));
  Execucao->FTarefa->Start();
  return Execucao;
}

// The body of the task: the engine's loop, whose end is handed over before the task
// ends, so a front end waiting for the task has also seen the hand-over pass.
void TExecucaoEmTarefas::Executar(TEstado &Estado) {
  Estado.Instalacao.ExecutarTudo(TFimExecucao::SalvoParada);
}

void TExecucaoEmTarefas::SolicitarParada() { FTarefa->Cancel(); }

bool TExecucaoEmTarefas::Terminada() const {
  const TTaskStatus Status = FTarefa->GetStatus();
  return Status == TTaskStatus::Completed || Status == TTaskStatus::Canceled ||
         Status == TTaskStatus::Exception;
}

bool TExecucaoEmTarefas::AguardarTermino(std::chrono::milliseconds Limite) {
  try {
    return FTarefa->Wait(Limite);
  } catch (...) {
    return true; // ended, with an error the run has already reported
  }
}
