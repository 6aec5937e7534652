#include "Engine/ExecucaoEmTarefas.h"

#include "Threading/AcoesDeFim.h"

TExecucaoEmTarefas::TExecucaoEmTarefas(const TParametrosInstalacao &Parametros,
                                       std::shared_ptr<IObservadorInstalacao> Observador)
    : FObservador(std::move(Observador)), FInstalacao(Parametros, *FObservador) {}

std::shared_ptr<TExecucaoEmTarefas>
TExecucaoEmTarefas::Iniciar(const TParametrosInstalacao &Parametros,
                            std::shared_ptr<IObservadorInstalacao> Observador) {
  auto Execucao = std::make_shared<TExecucaoEmTarefas>(Parametros, std::move(Observador));
  Execucao->CriarAmbiente();
  return Execucao;
}

void TExecucaoEmTarefas::CriarAmbiente() {
  const std::shared_ptr<TExecucaoEmTarefas> Self = shared_from_this();
  for (std::size_t I = 0; I < FTarefas.size(); ++I)
    FTarefas[I] = TTask::Create([Self, I] { Self->ExecutarSubEtapa(TSubEtapa(I)); });
  FTarefas[0]->Start();
}

// The body of every task: the sub-step, then the next task or the end of the run as
// its last action.
void TExecucaoEmTarefas::ExecutarSubEtapa(TSubEtapa SubEtapa) {
  const TSubEtapa Proxima = FInstalacao.Executar(SubEtapa);
  ITaskPtr Seguinte;
  {
    std::lock_guard<std::mutex> Guard(FLock);
    if (!FParada && Proxima != TSubEtapa::Fim)
      Seguinte = FTarefas[std::size_t(Proxima)];
  }
  if (Seguinte) {
    Seguinte->Start();
    return;
  }
  Terminar(Proxima == TSubEtapa::Fim);
}

// The end of the run is handed over first; only then does the run count as ended, so
// that a front end waiting for it has also seen the hand-over pass.
void TExecucaoEmTarefas::Terminar(bool EntregarFim) {
  FInstalacao.LiberarPasta(); // a stopped run lets the next one take the folder
  bool Entregar = false;
  {
    std::lock_guard<std::mutex> Guard(FLock);
    Entregar = EntregarFim && !FParada;
  }
  try {
    if (Entregar)
      FObservador->FimExecucao();
  } catch (...) {
    // An observer that failed can be told nothing more; the run ends all the same,
    // or its tasks would keep it alive and a front end waiting for it would wait on.
  }
  TAcoesDeFim Acoes;
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FTerminada = true;
    // The tasks hold this run; letting them go ends the cycle once the last one is over.
    for (ITaskPtr &Tarefa : FTarefas)
      Tarefa.reset();
    Acoes.swap(FAoTerminar);
  }
  FFim.notify_all();
  ExecutarAcoesDeFim(Acoes);
}

void TExecucaoEmTarefas::AoTerminar(std::function<void()> Acao) {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    if (!FTerminada) {
      FAoTerminar.push_back(std::move(Acao));
      return;
    }
  }
  ExecutarAcoesDeFim({Acao});
}

void TExecucaoEmTarefas::SolicitarParada() {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FParada = true;
  }
  FInstalacao.SolicitarInterrupcao();
}

bool TExecucaoEmTarefas::Terminada() const {
  std::lock_guard<std::mutex> Guard(FLock);
  return FTerminada;
}

bool TExecucaoEmTarefas::AguardarTermino(std::chrono::milliseconds Limite) {
  std::unique_lock<std::mutex> Guard(FLock);
  return FFim.wait_for(Guard, Limite, [this] { return FTerminada; });
}
