/*
 * Holds the process's one platform instance under a mutex: Get creates the native one on first
 * use, and Install swaps in a replacement, handing back the previous one.
 */
#include "Platform.h"

#include <mutex>

namespace Platform {
namespace {
std::mutex InstanceLock;
std::unique_ptr<IPlatform> Instance;
} // namespace

IPlatform &Get() {
  std::lock_guard<std::mutex> Guard(InstanceLock);
  if (!Instance)
    Instance = CreateNative();
  return *Instance;
}

std::unique_ptr<IPlatform> Install(std::unique_ptr<IPlatform> Replacement) {
  std::lock_guard<std::mutex> Guard(InstanceLock);
  std::unique_ptr<IPlatform> Previous = std::move(Instance);
  Instance = std::move(Replacement);
  return Previous;
}

} // namespace Platform
