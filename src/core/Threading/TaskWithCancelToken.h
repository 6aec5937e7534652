// A task tied to a cancellation token: cancelling the wrapper cancels the token, and
// cancelling the token cancels the wrapped task (and every other task registered with
// the same token). The procedure registered with the token holds its own reference
// to the wrapped task, so a token that outlives the wrapper can still be cancelled.
#pragma once

#include "Threading/CancelToken.h"
#include "Threading/Task.h"

class TTaskWithCancelToken final : public ITask, public std::enable_shared_from_this<TTaskWithCancelToken> {
public:
  static std::shared_ptr<TTaskWithCancelToken> Create(ITaskPtr ATask, ICancelTokenPtr AToken);
  TTaskWithCancelToken(ITaskPtr ATask, ICancelTokenPtr AToken);

  bool ShouldExecute() override { return FTask->ShouldExecute(); }
  void ExecuteWork() override { FTask->ExecuteWork(); }
  bool Wait(int TimeOut = INFINITE) override { return FTask->Wait(TimeOut); }
  bool Wait(std::chrono::milliseconds TimeOut) override { return FTask->Wait(TimeOut); }
  void Cancel() override { FCancelToken->Cancel(); }
  void CheckCanceled() override { FTask->CheckCanceled(); }
  ITaskPtr Start() override; // starts the wrapped task; returns the wrapper
  TTaskStatus GetStatus() override { return FTask->GetStatus(); }
  void AoTerminar(std::function<void()> Acao) override { FTask->AoTerminar(std::move(Acao)); }

  const ICancelTokenPtr &CancelToken() const { return FCancelToken; }

private:
  ICancelTokenPtr FCancelToken;
  ITaskPtr FTask;
};
