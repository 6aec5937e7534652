// Built into every test program that starts from GoogleTest's main: it has no
// QCoreApplication, so nothing waits for the worker pool's threads (Qt's global pool)
// before the process ends. On Windows those threads are gone by the time Qt's global
// pool is destroyed, and it would wait for them forever; so the pool is emptied once
// every test has run. A test that made and destroyed a QCoreApplication of its own has
// taken the pool with it: there is nothing left to wait for then.
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

class TPoolAoFim : public ::testing::Environment {
public:
  void TearDown() override {
    if (QThreadPool *Pool = QThreadPool::globalInstance())
      Pool->waitForDone();
  }
};

[[maybe_unused]] ::testing::Environment *const Registro = ::testing::AddGlobalTestEnvironment(new TPoolAoFim);

} // namespace
