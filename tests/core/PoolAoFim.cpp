// These tests run without a QCoreApplication, so nothing waits for the worker pool's
// threads before the process ends. On Windows those threads are gone by the time Qt's
// global pool is destroyed, and it would wait for them forever; so the pool is emptied
// once every test has run.
#include "Threading/WorkerPool.h"

#include <gtest/gtest.h>

namespace {

class TPoolAoFim : public ::testing::Environment {
public:
  void TearDown() override { TWorkerPool::Default().waitForDone(); }
};

[[maybe_unused]] ::testing::Environment *const Registro = ::testing::AddGlobalTestEnvironment(new TPoolAoFim);

} // namespace
