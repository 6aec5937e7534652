/*
 * Cancellation token. The flag is guarded by FLock and the procedure list by its own lock; Cancel
 * holds both while it runs a copy of the list.
 */
#include "Threading/CancelToken.h"

#include "Exceptions.h"

TCancelToken::~TCancelToken() {
  std::lock_guard<std::recursive_mutex> Guard(FTaskCancelProcsLock);
  FTaskCancelProcs.clear();
}

ICancelTokenPtr TCancelToken::Create(Platform::ICancellation &Origem) {
  auto Token = std::make_shared<TCancelToken>();
  Token->FOrigem = &Origem;
  return Token;
}

bool TCancelToken::GetCanceled() {
  std::lock_guard<std::recursive_mutex> Guard(FLock);
  // The origin is asked on each call, so its cancellation is seen here without FCanceled ever
  // being set.
  return FCanceled || (FOrigem && FOrigem->IsCancelled());
}

void TCancelToken::Cancel() {
  std::lock_guard<std::recursive_mutex> Guard(FLock);
  FCanceled = true;
  std::lock_guard<std::recursive_mutex> ListGuard(FTaskCancelProcsLock);
  // The loop runs over a copy. The list lock is re-entrant, so a procedure that registers another
  // one would otherwise invalidate the loop's iterators.
  const std::vector<TTaskCancelProc> Snapshot = FTaskCancelProcs;
  for (const TTaskCancelProc &Proc : Snapshot)
    Proc();
}

void TCancelToken::CheckCanceled() {
  if (GetCanceled())
    throw EOperationCanceled();
}

void TCancelToken::RegisterTaskCancel(TTaskCancelProc TaskCancelProc) {
  if (!TaskCancelProc)
    return;
  std::lock_guard<std::recursive_mutex> Guard(FTaskCancelProcsLock);
  // Only plain function pointers can be compared. A lambda or bound object has no target of that
  // type, so it is always appended.
  if (auto *const *Funcao = TaskCancelProc.target<void (*)()>()) {
    for (const TTaskCancelProc &Existente : FTaskCancelProcs) {
      auto *const *Outra = Existente.target<void (*)()>();
      if (Outra && *Outra == *Funcao)
        return;
    }
  }
  FTaskCancelProcs.push_back(std::move(TaskCancelProc));
}
