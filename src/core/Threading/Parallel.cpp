/*
 * Parallel for loop. For builds a shared TParallelLoop, queues helpers on the pool and runs
 * iterations on the calling thread as well. Each participant calls Join, claims indexes from the
 * atomic counter in Run, then calls Leave. Wait blocks until no participant is active, and then
 * the gathered errors are raised.
 */
#include "Threading/Parallel.h"

#include "Threading/WorkerPool.h"

#include <QStringList>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

EAggregateException::EAggregateException(std::vector<std::exception_ptr> Errors)
    : Exception(Mensagem(Errors)), FErrors(std::move(Errors)) {}

QString EAggregateException::Mensagem(const std::vector<std::exception_ptr> &Errors) {
  QStringList Linhas;
  for (const std::exception_ptr &E : Errors) {
    try {
      std::rethrow_exception(E);
    } catch (const std::exception &X) {
      const QString Texto = ExceptionMessage(X);
      // Equal messages are kept once, so ten iterations failing alike give one line. Each non-std
      // exception adds its own line.
      if (!Linhas.contains(Texto))
        Linhas.append(Texto);
    } catch (...) {
      Linhas.append(QStringLiteral("Unknown error"));
    }
  }
  return Linhas.join(QStringLiteral("\r\n"));
}

// What the caller and its helpers share; a helper that starts late finds no work left
// and leaves without touching the iteration.
struct TParallelLoop {
  std::int64_t High = 0;
  std::atomic<std::int64_t> Next{0};
  TParallel::TIteration Iteration;
  TLoopState State;
  std::mutex Lock;
  std::condition_variable Done;
  int Active = 0;
  std::vector<std::exception_ptr> Errors;

  bool Join() {
    std::lock_guard<std::mutex> Guard(Lock);
    // A helper that starts after the indexes ran out or the loop stopped is refused. It never
    // raises Active after the caller's Wait may already have returned.
    if (State.ShouldExit() || Next.load() > High)
      return false;
    ++Active;
    return true;
  }

  void Leave() {
    std::lock_guard<std::mutex> Guard(Lock);
    if (--Active == 0)
      Done.notify_all();
  }

  void Run() {
    while (!State.ShouldExit()) {
      // fetch_add hands out each index once. The counter can pass High by one per participant, and
      // the test below absorbs that.
      const std::int64_t Index = Next.fetch_add(1);
      if (Index > High)
        break;
      try {
        Iteration(Index, State);
      } catch (...) {
        std::lock_guard<std::mutex> Guard(Lock);
        Errors.push_back(std::current_exception());
        // With FFaulted set, each participant leaves at its next check, so no new iteration starts
        // after a failure.
        State.FFaulted = true;
      }
    }
  }

  void Wait() {
    std::unique_lock<std::mutex> Guard(Lock);
    Done.wait(Guard, [this] { return Active == 0; });
  }
};

void TParallel::For(std::int64_t Low, std::int64_t High, const TIteration &Iteration) {
  For(Low, High, Iteration, TWorkerPool::Default());
}

void TParallel::For(std::int64_t Low, std::int64_t High, const TIteration &Iteration, QThreadPool &Pool,
                    int MaxWorkers) {
  if (High < Low)
    return;
  // The loop is shared so that helpers still queued when For returns keep it alive.
  auto Loop = std::make_shared<TParallelLoop>();
  Loop->High = High;
  Loop->Next = Low;
  Loop->Iteration = Iteration;
  const std::int64_t Count = High - Low + 1;
  const int Workers = MaxWorkers > 0 ? MaxWorkers : Pool.maxThreadCount();
  // The caller counts as one worker. Count 3 with 8 workers gives 2 helpers; Count 100 with
  // MaxWorkers 4 gives 3.
  const std::int64_t Helpers = std::min<std::int64_t>(Count, Workers) - 1;
  for (std::int64_t I = 0; I < Helpers; ++I) {
    Pool.start([Loop] {
      if (!Loop->Join())
        return;
      Loop->Run();
      Loop->Leave();
    });
  }
  // Because the caller also joins, the loop makes progress even when no pool thread is free.
  if (Loop->Join()) {
    Loop->Run();
    Loop->Leave();
  }
  // Waits only for participants that joined. A helper that starts later finds nothing left to do.
  Loop->Wait();
  if (Loop->Errors.size() == 1)
    std::rethrow_exception(Loop->Errors.front());
  if (!Loop->Errors.empty())
    throw EAggregateException(Loop->Errors);
}
