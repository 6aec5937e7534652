/*
 * Checks TParallel::For over an inclusive index range. Every index runs once, a reversed range
 * runs nothing, Stop skips iterations not yet started, and errors are gathered: one is rethrown as
 * itself and several as an EAggregateException. Nested loops on a one-thread pool must finish
 * without waiting on one another, and bodies share state only through a mutex, atomics or
 * TThreadList.
 */
#include "Threading/Parallel.h"
#include "Threading/ThreadList.h"
#include "Threading/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

namespace {

TEST(Parallel, RunsEveryIndexOnce) {
  std::mutex Lock;
  std::multiset<std::int64_t> Vistos;
  // Both ends are included: 1004 − 5 + 1 = 1000 indices.
  TParallel::For(5, 1004, [&](std::int64_t I, TLoopState &) {
    std::lock_guard<std::mutex> Guard(Lock);
    Vistos.insert(I);
  });
  ASSERT_EQ(Vistos.size(), 1000u);
  EXPECT_EQ(*Vistos.begin(), 5);
  EXPECT_EQ(*Vistos.rbegin(), 1004);
  EXPECT_EQ(std::set<std::int64_t>(Vistos.begin(), Vistos.end()).size(), 1000u);
  int Nenhuma = 0;
  // An end below the start runs the body zero times.
  TParallel::For(0, -1, [&](std::int64_t, TLoopState &) { ++Nenhuma; });
  EXPECT_EQ(Nenhuma, 0);
}

TEST(Parallel, StopSkipsIterationsNotYetStarted) {
  QThreadPool Pool;
  Pool.setMaxThreadCount(4);
  std::atomic<int> Rodadas{0};
  TParallel::For(
      0, 9999,
      [&](std::int64_t I, TLoopState &Estado) {
        ++Rodadas;
        if (I == 10)
          Estado.Stop();
      },
      Pool, 4);
  // Iterations already under way when index 10 stops the loop still finish, so only the bounds are
  // fixed.
  EXPECT_GE(Rodadas.load(), 11);
  EXPECT_LT(Rodadas.load(), 10000);
}

TEST(Parallel, GathersErrorsAndRaisesThemAtTheEnd) {
  // One error: raised as it is; the loop stops.
  std::atomic<int> Rodadas{0};
  EXPECT_THROW(TParallel::For(
                   0, 99999,
                   [&](std::int64_t I, TLoopState &) {
                     ++Rodadas;
                     if (I == 3)
                       throw EInOutError(QStringLiteral("Log.txt"));
                   },
                   TWorkerPool::Default(), 1),
               EInOutError);
  // With 1 as the last argument, indices 0 to 3 run and nothing starts after the throw.
  EXPECT_EQ(Rodadas.load(), 4);
  // Several at once: all gathered.
  QThreadPool Pool;
  Pool.setMaxThreadCount(4);
  std::atomic<int> Dentro{0};
  try {
    TParallel::For(
        0, 3,
        [&](std::int64_t I, TLoopState &) {
          ++Dentro;
          // Every body waits here until all four are running, so no throw can stop another body
          // before it starts.
          while (Dentro.load() < 4) // all four under way before any fails
            std::this_thread::yield();
          throw EConvertError(QStringLiteral("erro %1").arg(I % 2));
        },
        Pool, 4);
    ADD_FAILURE() << "no error";
  } catch (const EAggregateException &E) {
    EXPECT_EQ(E.Errors().size(), 4u);
    // "erro 0" and "erro 1" each appear twice, and the message lists each text once, joined by
    // CRLF.
    EXPECT_EQ(E.Message().split(QStringLiteral("\r\n")).size(), 2); // distinct messages
  }
}

TEST(Parallel, NestedLoopsOnASinglePoolThreadDoNotWait) {
  QThreadPool Pool;
  // With one thread, an inner For started from that thread must run its own iterations instead of
  // waiting for a free thread.
  Pool.setMaxThreadCount(1);
  TThreadList<int> Lista;
  TParallel::For(
      0, 7,
      [&](std::int64_t I, TLoopState &) {
        TParallel::For(
            0, 7, [&](std::int64_t J, TLoopState &) { Lista.Add(int(I * 8 + J)); }, Pool);
      },
      Pool);
  QList<int> Todos = Lista.ToArray();
  std::sort(Todos.begin(), Todos.end());
  // 8 × 8 = 64 values, 0 to 63.
  ASSERT_EQ(Todos.size(), 64);
  EXPECT_EQ(Todos.front(), 0);
  EXPECT_EQ(Todos.back(), 63);
}

} // namespace
