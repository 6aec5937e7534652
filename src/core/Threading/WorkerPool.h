// The process's one worker pool: Qt's global pool, sized for work that mostly waits
// on the network (probe logins, identifications, nested parallel loops), so many
// threads per core. Tasks, parallel loops, the search's logins and Qt Concurrent all
// run on it.
#pragma once

#include <QThreadPool>

class TWorkerPool {
public:
  TWorkerPool() = delete;

  static constexpr int MinimoThreads = 32;

  // Qt's global pool, its size set on first use: at least MinimoThreads, 25 per core.
  static QThreadPool &Default();
};
