// A shared, thread-safe cancellation flag. Work polls it between units of work;
// whoever wants the work to stop cancels it, which also runs every cancel procedure
// registered with it, in registration order, on the cancelling thread.
//
// It is the one cancellation of the program: the token is the platform layer's
// ICancellation, so a long facility of the platform stops on the same flag that the
// core's work polls, with nothing in between.
//
// Locks: FLock (re-entrant) guards the flag and the running of the procedures; the
// procedure list has its own (re-entrant) lock, always taken after FLock. A cancel
// procedure runs with both held, so it must not wait for a thread that polls the
// same token.
#pragma once

#include "Platform.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using TTaskCancelProc = std::function<void()>;

class ICancelToken : public Platform::ICancellation {
public:
  ~ICancelToken() override = default;
  virtual bool GetCanceled() = 0;
  bool IsCancelled() final { return GetCanceled(); }
  virtual void Cancel() = 0;
  virtual void CheckCanceled() = 0; // raises EOperationCanceled when cancelled
  virtual void RegisterTaskCancel(TTaskCancelProc TaskCancelProc) = 0;
};

using ICancelTokenPtr = std::shared_ptr<ICancelToken>;

class TCancelToken final : public ICancelToken {
public:
  TCancelToken() = default;
  ~TCancelToken() override;
  TCancelToken(const TCancelToken &) = delete;
  TCancelToken &operator=(const TCancelToken &) = delete;

  static ICancelTokenPtr Create() { return std::make_shared<TCancelToken>(); }
  // A token that also counts as cancelled once Origem is (an installation run's token
  // follows the process's stop request by a signal). Origem is only asked, so the
  // procedures registered here run on this token's own Cancel only; it must outlive
  // the token.
  static ICancelTokenPtr Create(Platform::ICancellation &Origem);

  void Lock() { FLock.lock(); }
  void Unlock() { FLock.unlock(); }

  bool GetCanceled() override;
  // Sets the flag and runs every registered procedure again, on every call. An error
  // raised by a procedure reaches the caller and the remaining ones are not run.
  void Cancel() override;
  void CheckCanceled() override;
  // Appends the procedure (under the list's lock only). A plain function already in
  // the list is not added twice; closures are always added.
  void RegisterTaskCancel(TTaskCancelProc TaskCancelProc) override;

private:
  bool FCanceled = false;
  Platform::ICancellation *FOrigem = nullptr;
  std::recursive_mutex FLock;
  std::recursive_mutex FTaskCancelProcsLock;
  std::vector<TTaskCancelProc> FTaskCancelProcs;
};
