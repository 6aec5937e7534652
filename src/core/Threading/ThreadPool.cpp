/*
 * Pool of threads created on demand. Queue appends a job and starts a worker when jobs outnumber
 * idle workers, up to the limit. Workers take jobs in order under FLock. The destructor signals
 * stop and joins the workers once the queue is drained.
 */
#include "Threading/ThreadPool.h"

#include <algorithm>

// At least one thread, so a limit of 0 or below still runs jobs.
TThreadPool::TThreadPool(int MaxThreads) : FMaxThreads(std::max(1, MaxThreads)) {}

TThreadPool::~TThreadPool() {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FStopping = true;
  }
  FHasWork.notify_all();
  for (std::thread &T : FThreads)
    T.join();
}

TThreadPool &TThreadPool::Default() {
  // Iterations of the server search wait in connection attempts: many threads per core.
  static TThreadPool Instance(std::max(32, 25 * int(std::thread::hardware_concurrency())));
  return Instance;
}

void TThreadPool::Queue(std::function<void()> Job) {
  std::lock_guard<std::mutex> Guard(FLock);
  FJobs.push_back(std::move(Job));
  // With 2 idle workers and 3 queued jobs, a new worker is started; with 3 idle workers, one is
  // woken instead.
  if (FWaiting < int(FJobs.size()) && int(FThreads.size()) < FMaxThreads)
    FThreads.emplace_back([this] { Worker(); });
  else
    FHasWork.notify_one();
}

void TThreadPool::WaitIdle() {
  std::unique_lock<std::mutex> Guard(FLock);
  FIdle.wait(Guard, [this] { return FJobs.empty() && FRunning == 0; });
}

int TThreadPool::ThreadCount() {
  std::lock_guard<std::mutex> Guard(FLock);
  return int(FThreads.size());
}

void TThreadPool::Worker() {
  std::unique_lock<std::mutex> Guard(FLock);
  for (;;) {
    ++FWaiting;
    FHasWork.wait(Guard, [this] { return FStopping || !FJobs.empty(); });
    --FWaiting;
    // The queue is empty here only when stopping. Jobs still queued at stop are run before the
    // workers exit.
    if (FJobs.empty())
      return; // stopping, nothing left
    std::function<void()> Job = std::move(FJobs.front());
    FJobs.pop_front();
    ++FRunning;
    Guard.unlock();
    try {
      Job();
    } catch (...) {
    }
    // Cleared before the lock is taken again, so the job's captures are destroyed outside it.
    Job = nullptr;
    Guard.lock();
    --FRunning;
    if (FJobs.empty() && FRunning == 0)
      FIdle.notify_all();
  }
}
