/*
 * Ties a task to a token: the constructor registers a procedure that cancels the task whenever the
 * token is cancelled.
 */
#include "Threading/TaskWithCancelToken.h"

std::shared_ptr<TTaskWithCancelToken> TTaskWithCancelToken::Create(ITaskPtr ATask, ICancelTokenPtr AToken) {
  return std::make_shared<TTaskWithCancelToken>(std::move(ATask), std::move(AToken));
}

TTaskWithCancelToken::TTaskWithCancelToken(ITaskPtr ATask, ICancelTokenPtr AToken)
    : FCancelToken(std::move(AToken)), FTask(std::move(ATask)) {
  // Captures the task rather than this, so the token never calls into a destroyed wrapper.
  FCancelToken->RegisterTaskCancel([Task = FTask] { Task->Cancel(); });
}

ITaskPtr TTaskWithCancelToken::Start() {
  FTask->Start();
  return shared_from_this();
}
