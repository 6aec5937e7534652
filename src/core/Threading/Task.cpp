/*
 * One-shot task. Start moves it from Created to WaitingToRun and queues ExecuteWork, which sets
 * Running and then a final status through Finish. FLock guards the status, the cancel request, the
 * error and the end actions. Finish runs with the lock held and returns the actions, so they run
 * after it is released. Wait blocks on FEnded until a final status is reached.
 */
#include "Threading/Task.h"

#include "Exceptions.h"
#include "Threading/AcoesDeFim.h"
#include "Threading/WorkerPool.h"

#include <utility>

ITaskPtr TTask::Create(std::function<void()> Proc) { return Create(std::move(Proc), TWorkerPool::Default()); }

ITaskPtr TTask::Create(std::function<void()> Proc, QThreadPool &Pool) {
  return std::make_shared<TTask>(std::move(Proc), Pool);
}

ITaskPtr TTask::Run(std::function<void()> Proc) { return Create(std::move(Proc))->Start(); }

TTask::TTask(std::function<void()> Proc, QThreadPool &Pool) : FProc(std::move(Proc)), FPool(Pool) {}

bool TTask::ShouldExecute() {
  std::lock_guard<std::mutex> Guard(FLock);
  return FStatus == TTaskStatus::WaitingToRun && !FCancelRequested;
}

void TTask::ExecuteWork() {
  TAcoesDeFim Acoes;
  bool Cancelada = false;
  {
    std::lock_guard<std::mutex> Guard(FLock);
    if (FStatus != TTaskStatus::WaitingToRun)
      return;
    // A cancel requested between Start and the pool picking the task up ends it as Canceled
    // without running FProc.
    Cancelada = FCancelRequested;
    if (Cancelada)
      Acoes = Finish(TTaskStatus::Canceled, nullptr);
    else
      FStatus = TTaskStatus::Running;
  }
  if (Cancelada) {
    ExecutarAcoesDeFim(Acoes);
    return;
  }
  try {
    FProc();
    std::lock_guard<std::mutex> Guard(FLock);
    // A procedure that returns normally after Cancel still ends as Canceled.
    Acoes = Finish(FCancelRequested ? TTaskStatus::Canceled : TTaskStatus::Completed, nullptr);
  } catch (const EOperationCanceled &) {
    std::lock_guard<std::mutex> Guard(FLock);
    Acoes = Finish(TTaskStatus::Canceled, nullptr);
  } catch (...) {
    std::lock_guard<std::mutex> Guard(FLock);
    Acoes = Finish(TTaskStatus::Exception, std::current_exception());
  }
  ExecutarAcoesDeFim(Acoes);
}

TAcoesDeFim TTask::Finish(TTaskStatus Status, std::exception_ptr Error) {
  FStatus = Status;
  FError = std::move(Error);
  // Releases what the procedure holds, on every way a task ends: a procedure that holds
  // the token that holds this task would otherwise keep both alive.
  FProc = nullptr;
  FEnded.notify_all();
  // The actions are moved out, so each runs once. A later AoTerminar sees the ended status and
  // runs its action at once.
  return std::exchange(FAoTerminar, {});
}

void TTask::AoTerminar(std::function<void()> Acao) {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    // The test and the append happen under one lock, so an action is either taken by Finish or run
    // here, never lost.
    if (!Ended(FStatus)) {
      FAoTerminar.push_back(std::move(Acao));
      return;
    }
  }
  // Runs outside the lock so that the action may call back into the task.
  ExecutarAcoesDeFim({Acao});
}

bool TTask::Ended(TTaskStatus Status) {
  return Status == TTaskStatus::Completed || Status == TTaskStatus::Canceled ||
         Status == TTaskStatus::Exception;
}

bool TTask::Wait(int TimeOut) {
  // A negative time-out waits with no limit. A stored error is rethrown on every Wait, not only
  // the first.
  if (TimeOut < 0) {
    std::unique_lock<std::mutex> Guard(FLock);
    FEnded.wait(Guard, [this] { return Ended(FStatus); });
    if (FError)
      std::rethrow_exception(FError);
    return true;
  }
  return Wait(std::chrono::milliseconds(TimeOut));
}

bool TTask::Wait(std::chrono::milliseconds TimeOut) {
  std::unique_lock<std::mutex> Guard(FLock);
  if (!FEnded.wait_for(Guard, TimeOut, [this] { return Ended(FStatus); }))
    return false;
  if (FError)
    std::rethrow_exception(FError);
  return true;
}

void TTask::Cancel() {
  TAcoesDeFim Acoes;
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FCancelRequested = true;
    // Only a task never started ends here. A waiting or running task sees the flag in ExecuteWork
    // or CheckCanceled.
    if (FStatus == TTaskStatus::Created)
      Acoes = Finish(TTaskStatus::Canceled, nullptr);
  }
  ExecutarAcoesDeFim(Acoes);
}

void TTask::CheckCanceled() {
  std::lock_guard<std::mutex> Guard(FLock);
  if (FCancelRequested)
    throw EOperationCanceled();
}

ITaskPtr TTask::Start() {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    // A second Start does nothing and returns the same task.
    if (FStatus != TTaskStatus::Created)
      return shared_from_this();
    FStatus = TTaskStatus::WaitingToRun;
  }
  // The job holds its own reference, keeping the task alive until ExecuteWork returns even if the
  // caller drops it.
  std::shared_ptr<TTask> Self = shared_from_this();
  FPool.start([Self] { Self->ExecuteWork(); });
  return Self;
}

TTaskStatus TTask::GetStatus() {
  std::lock_guard<std::mutex> Guard(FLock);
  return FStatus;
}
