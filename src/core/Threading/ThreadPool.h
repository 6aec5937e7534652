// A pool of worker threads that grows on demand: a job queued while every worker is
// busy starts a new worker, up to MaxThreads; beyond that jobs wait in order. Workers
// stay for the pool's life. Default() is the process-wide pool of tasks and parallel
// loops; a search also keeps a small pool of its own for the logins it runs.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TThreadPool {
public:
  explicit TThreadPool(int MaxThreads);
  // Runs the jobs already queued, then joins the workers.
  ~TThreadPool();
  TThreadPool(const TThreadPool &) = delete;
  TThreadPool &operator=(const TThreadPool &) = delete;

  static TThreadPool &Default();

  // Jobs must not let errors escape: an escaping error is dropped.
  void Queue(std::function<void()> Job);
  // Returns when the queue is empty and no job is running.
  void WaitIdle();
  int MaxThreads() const { return FMaxThreads; }
  int ThreadCount();

private:
  void Worker();

  const int FMaxThreads;
  std::mutex FLock;
  std::condition_variable FHasWork;
  std::condition_variable FIdle;
  std::deque<std::function<void()>> FJobs;
  std::vector<std::thread> FThreads;
  int FWaiting = 0; // workers waiting for a job
  int FRunning = 0; // jobs being run
  bool FStopping = false;
};
