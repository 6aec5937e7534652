// A unit of work run once on a worker pool, with the operations of the task library:
// start, wait, cancel, status. Cancel is cooperative: a task not yet running never
// runs; a running one sees CheckCanceled raise and ends as Canceled.
#pragma once

#include "Threading/AcoesDeFim.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThreadPool;

enum class TTaskStatus { Created, WaitingToRun, Running, Completed, WaitingForChildren, Canceled, Exception };

class ITask;
using ITaskPtr = std::shared_ptr<ITask>;

class ITask {
public:
  static constexpr int INFINITE = -1;

  virtual ~ITask() = default;
  // Work-item side, called by the pool.
  virtual bool ShouldExecute() = 0;
  virtual void ExecuteWork() = 0;
  // True when the task ended within the time-out (milliseconds, INFINITE for none).
  // A task that ended with an error raises that error here.
  virtual bool Wait(int TimeOut = INFINITE) = 0;
  virtual bool Wait(std::chrono::milliseconds TimeOut) = 0;
  virtual void Cancel() = 0;
  virtual void CheckCanceled() = 0; // raises EOperationCanceled when this task was cancelled
  virtual ITaskPtr Start() = 0;
  virtual TTaskStatus GetStatus() = 0;
  // Acao runs once the task has ended (completed, cancelled or failed), on the thread
  // that ended it, after Wait would return; at once on the calling thread when the task
  // has already ended. A front end uses it to hear of the end instead of asking.
  virtual void AoTerminar(std::function<void()> Acao) = 0;
};

class TTask final : public ITask, public std::enable_shared_from_this<TTask> {
public:
  // A task of Proc on Pool (the worker pool when none is given); not started.
  static ITaskPtr Create(std::function<void()> Proc);
  static ITaskPtr Create(std::function<void()> Proc, QThreadPool &Pool);
  // Create and Start in one step.
  static ITaskPtr Run(std::function<void()> Proc);

  TTask(std::function<void()> Proc, QThreadPool &Pool);

  bool ShouldExecute() override;
  void ExecuteWork() override;
  bool Wait(int TimeOut = INFINITE) override;
  bool Wait(std::chrono::milliseconds TimeOut) override;
  void Cancel() override;
  void CheckCanceled() override;
  ITaskPtr Start() override;
  TTaskStatus GetStatus() override;
  void AoTerminar(std::function<void()> Acao) override;

private:
  // Called with FLock held; answers the end actions, to be run once it is released.
  TAcoesDeFim Finish(TTaskStatus Status, std::exception_ptr Error);
  static bool Ended(TTaskStatus Status);

  std::function<void()> FProc;
  QThreadPool &FPool;
  std::mutex FLock;
  std::condition_variable FEnded;
  TTaskStatus FStatus = TTaskStatus::Created;
  bool FCancelRequested = false;
  std::exception_ptr FError;
  TAcoesDeFim FAoTerminar;
};
