#include "Threading/Cancellation.h"
#include "Threading/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

TEST(CancelToken, FreshThenCancelledOnEveryThread) {
  const ICancelTokenPtr Token = TCancelToken::Create();
  EXPECT_FALSE(Token->GetCanceled());
  EXPECT_NO_THROW(Token->CheckCanceled());
  std::thread([&] { Token->Cancel(); }).join();
  EXPECT_TRUE(Token->GetCanceled());
  EXPECT_TRUE(std::async(std::launch::async, [&] { return Token->GetCanceled(); }).get());
  try {
    Token->CheckCanceled();
    ADD_FAILURE() << "no error";
  } catch (const EOperationCanceled &E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Operation Canceled"));
  }
}

// The token is the platform's cancellation: a facility of the platform stops on it; a
// token that follows another cancellation (a run's token and the stop request by a
// signal) answers for both, while its procedures run only on its own Cancel.
TEST(CancelToken, IsThePlatformsCancellationAndCanFollowAnother) {
  class TOrigem final : public Platform::ICancellation {
  public:
    bool IsCancelled() override { return Cancelada.load(); }
    std::atomic<bool> Cancelada{false};
  };
  TOrigem Origem;
  const ICancelTokenPtr Proprio = TCancelToken::Create();
  const ICancelTokenPtr Seguidor = TCancelToken::Create(Origem);
  int Procedimentos = 0;
  Seguidor->RegisterTaskCancel([&] { ++Procedimentos; });
  Platform::ICancellation &ComoPlataforma = *Seguidor;
  EXPECT_FALSE(ComoPlataforma.IsCancelled());
  Origem.Cancelada = true;
  EXPECT_TRUE(ComoPlataforma.IsCancelled());
  EXPECT_THROW(Seguidor->CheckCanceled(), EOperationCanceled);
  EXPECT_FALSE(Proprio->IsCancelled());
  EXPECT_EQ(Procedimentos, 0);
  Origem.Cancelada = false;
  Seguidor->Cancel();
  EXPECT_TRUE(Seguidor->IsCancelled());
  EXPECT_EQ(Procedimentos, 1);
}

void ProcedimentoSimples() {}

TEST(CancelToken, ProceduresRunInOrderOnEveryCancel) {
  TCancelToken Token;
  std::vector<int> Chamadas;
  Token.RegisterTaskCancel([&] { Chamadas.push_back(1); });
  Token.RegisterTaskCancel([&] {
    Chamadas.push_back(2);
    EXPECT_TRUE(Token.GetCanceled()); // the lock is re-entrant for the cancelling thread
  });
  Token.RegisterTaskCancel(&ProcedimentoSimples);
  Token.RegisterTaskCancel(&ProcedimentoSimples); // the same function is kept once
  Token.Cancel();
  Token.Cancel();
  EXPECT_EQ(Chamadas, (std::vector<int>{1, 2, 1, 2}));
  Token.RegisterTaskCancel([&] { Chamadas.push_back(3); }); // runs from the next Cancel on
  EXPECT_EQ(Chamadas.size(), 4u);
  Token.Cancel();
  EXPECT_EQ(Chamadas, (std::vector<int>{1, 2, 1, 2, 1, 2, 3}));
}

TEST(CancelToken, ErrorOfAProcedureReachesTheCallerAndStopsTheRest) {
  TCancelToken Token;
  int Depois = 0;
  Token.RegisterTaskCancel([] { throw EConvertError(QStringLiteral("falhou")); });
  Token.RegisterTaskCancel([&] { ++Depois; });
  EXPECT_THROW(Token.Cancel(), EConvertError);
  EXPECT_TRUE(Token.GetCanceled());
  EXPECT_EQ(Depois, 0);
  // Both locks were released: another thread can still read and register.
  EXPECT_TRUE(std::async(std::launch::async, [&] {
                Token.RegisterTaskCancel([] {});
                return Token.GetCanceled();
              }).get());
}

TEST(TaskWithCancelToken, CancellingEitherSideCancelsBoth) {
  for (bool PeloInvolucro : {true, false}) {
    SCOPED_TRACE(PeloInvolucro);
    const ICancelTokenPtr Token = TCancelToken::Create();
    std::promise<void> Comecou;
    const ITaskPtr Tarefa = TTask::Create([&Comecou, Token] {
      Comecou.set_value();
      while (!Token->GetCanceled())
        std::this_thread::yield();
      Token->CheckCanceled();
    });
    const auto Involucro = TTaskWithCancelToken::Create(Tarefa, Token);
    EXPECT_EQ(Involucro->Start().get(), Involucro.get()); // the wrapper, not the wrapped task
    Comecou.get_future().wait();
    EXPECT_EQ(Involucro->GetStatus(), TTaskStatus::Running);
    if (PeloInvolucro)
      Involucro->Cancel();
    else
      Token->Cancel();
    EXPECT_TRUE(Token->GetCanceled());
    EXPECT_THROW(Tarefa->CheckCanceled(), EOperationCanceled); // the wrapped task was asked
    EXPECT_TRUE(Involucro->Wait());
    EXPECT_EQ(Tarefa->GetStatus(), TTaskStatus::Canceled);
  }
}

TEST(TaskWithCancelToken, TokenOutlivingTheWrapperCanStillBeCancelled) {
  const ICancelTokenPtr Token = TCancelToken::Create();
  const ITaskPtr Tarefa = TTask::Create([] {});
  TTaskWithCancelToken::Create(Tarefa, Token).reset();
  Token->Cancel();
  EXPECT_EQ(Tarefa->GetStatus(), TTaskStatus::Canceled); // never started, never will
  Tarefa->Start();
  EXPECT_TRUE(Tarefa->Wait(0));
}

TEST(Task, RunsOnThePoolAndReportsItsEnd) {
  std::atomic<bool> Rodou{false};
  const ITaskPtr Tarefa = TTask::Run([&] { Rodou = true; });
  EXPECT_TRUE(Tarefa->Wait());
  EXPECT_TRUE(Rodou);
  EXPECT_EQ(Tarefa->GetStatus(), TTaskStatus::Completed);
  const ITaskPtr Falha = TTask::Run([] { throw EInOutError(QStringLiteral("disco")); });
  EXPECT_THROW(Falha->Wait(std::chrono::milliseconds(60000)), EInOutError);
  EXPECT_EQ(Falha->GetStatus(), TTaskStatus::Exception);
  std::promise<void> Solta;
  auto Sinal = Solta.get_future().share();
  const ITaskPtr Presa = TTask::Run([Sinal] { Sinal.wait(); });
  EXPECT_FALSE(Presa->Wait(10));
  Solta.set_value();
  EXPECT_TRUE(Presa->Wait());
}

// A front end hears of a task's end through its end actions, whatever way it ends, and
// at once when it ended before it asked.
TEST(Task, TellsOfItsEndHoweverItEnds) {
  const struct {
    const char *Nome;
    std::function<ITaskPtr()> Criar;
    TTaskStatus Fim;
  } Casos[] = {
      {"completed", [] { return TTask::Create([] {}); }, TTaskStatus::Completed},
      {"failed", [] { return TTask::Create([] { throw EInOutError(QStringLiteral("disco")); }); },
       TTaskStatus::Exception},
      {"cancelled before it started",
       [] {
         const ITaskPtr T = TTask::Create([] {});
         T->Cancel();
         return T;
       },
       TTaskStatus::Canceled},
  };
  for (const auto &Caso : Casos) {
    SCOPED_TRACE(Caso.Nome);
    const ITaskPtr Tarefa = Caso.Criar();
    const auto Ouvido = std::make_shared<std::promise<TTaskStatus>>();
    auto Futuro = Ouvido->get_future();
    Tarefa->AoTerminar([Ouvido, T = Tarefa.get()] { Ouvido->set_value(T->GetStatus()); });
    Tarefa->Start();
    ASSERT_EQ(Futuro.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_EQ(Futuro.get(), Caso.Fim);
    int Depois = 0; // asked once it has ended: on this thread, before AoTerminar returns
    Tarefa->AoTerminar([&] { ++Depois; });
    EXPECT_EQ(Depois, 1);
  }
}

// The search's logins and the identification loops mostly wait on the network: the
// one pool runs at least 32 of them at once even on a machine of two cores.
TEST(WorkerPool, RunsAtLeast32BlockedJobsAtOnce) {
  QThreadPool &Pool = TWorkerPool::Default();
  ASSERT_GE(Pool.maxThreadCount(), TWorkerPool::MinimoThreads);
  std::promise<void> Solta;
  auto Sinal = Solta.get_future().share();
  std::atomic<int> Dentro{0};
  for (int I = 0; I < TWorkerPool::MinimoThreads; ++I)
    Pool.start([&, Sinal] {
      ++Dentro;
      Sinal.wait();
    });
  while (Dentro.load() < TWorkerPool::MinimoThreads) // every job runs at once: one thread each
    std::this_thread::yield();
  Solta.set_value();
  Pool.waitForDone();
  EXPECT_EQ(Dentro.load(), TWorkerPool::MinimoThreads);
}

} // namespace
