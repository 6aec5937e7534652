/*
 * Returns Qt's global pool, resized only on the first call.
 */
#include "Threading/WorkerPool.h"

#include <QThread>
#include <algorithm>

QThreadPool &TWorkerPool::Default() {
  static QThreadPool *const Pool = [] {
    QThreadPool *Global = QThreadPool::globalInstance();
    // Eight ideal threads give 200; one gives 25, so the floor of 32 applies.
    Global->setMaxThreadCount(std::max(MinimoThreads, 25 * QThread::idealThreadCount()));
    return Global;
  }();
  return *Pool;
}
