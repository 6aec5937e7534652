/*
 * Runs a procedure on the QCoreApplication's thread. The worker is blocked until the procedure
 * ends, and any exception is carried back to it.
 */
#include "Threading/Synchronize.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>

bool IsMainThread() {
  QCoreApplication *App = QCoreApplication::instance();
  return App == nullptr || QThread::currentThread() == App->thread();
}

void Synchronize(const std::function<void()> &Proc) {
  QCoreApplication *App = QCoreApplication::instance();
  if (App == nullptr || QThread::currentThread() == App->thread()) {
    Proc();
    return;
  }
  std::exception_ptr Erro;
  // Proc and Erro are captured by reference. That holds because BlockingQueuedConnection keeps
  // this frame waiting until the lambda has run.
  QMetaObject::invokeMethod(
      App,
      [&Proc, &Erro] {
        try {
          Proc();
        } catch (...) {
          // Caught on the main thread and rethrown below on the caller's thread.
          Erro = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (Erro)
    std::rethrow_exception(Erro);
}
