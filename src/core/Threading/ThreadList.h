// A list that several threads append to, each append under the list's lock; the owner
// takes a copy when the work is done.
#pragma once

#include <QList>
#include <mutex>

template <typename T> class TThreadList {
public:
  void Add(const T &Item) {
    std::lock_guard<std::mutex> Guard(FLock);
    FItems.append(Item);
  }
  void AddRange(const QList<T> &Items) {
    std::lock_guard<std::mutex> Guard(FLock);
    FItems.append(Items);
  }
  QList<T> ToArray() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FItems;
  }
  qsizetype Count() const {
    std::lock_guard<std::mutex> Guard(FLock);
    return FItems.size();
  }

private:
  mutable std::mutex FLock;
  QList<T> FItems;
};
