// Parallel loops over index ranges. The calling thread runs iterations itself and
// helpers from a pool join it, so nested loops never wait for a free worker. An
// iteration may stop the loop (iterations not yet started are skipped, those under
// way run to their end). An error escaping an iteration also stops the loop; the
// errors are gathered and raised when no iteration runs any more: the error itself
// when there was one, EAggregateException when there were more.
#pragma once

#include "Exceptions.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

class QThreadPool;

class EAggregateException : public Exception {
public:
  explicit EAggregateException(std::vector<std::exception_ptr> Errors);
  QString ClassName() const override { return QStringLiteral("EAggregateException"); }
  const std::vector<std::exception_ptr> &Errors() const { return FErrors; }

private:
  static QString Mensagem(const std::vector<std::exception_ptr> &Errors);
  std::vector<std::exception_ptr> FErrors;
};

class TLoopState {
public:
  void Stop() { FStopped = true; }
  bool Stopped() const { return FStopped; }
  bool Faulted() const { return FFaulted; }
  bool ShouldExit() const { return FStopped || FFaulted; }

private:
  friend struct TParallelLoop;
  std::atomic<bool> FStopped{false};
  std::atomic<bool> FFaulted{false};
};

class TParallel {
public:
  TParallel() = delete;
  using TIteration = std::function<void(std::int64_t Index, TLoopState &State)>;

  // Iterations Low..High (both included), on the worker pool unless Pool is given. At
  // most MaxWorkers run at once, the caller included; 0 means as many as the pool has
  // threads.
  static void For(std::int64_t Low, std::int64_t High, const TIteration &Iteration);
  static void For(std::int64_t Low, std::int64_t High, const TIteration &Iteration, QThreadPool &Pool,
                  int MaxWorkers = 0);
};
