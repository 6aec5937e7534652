// Synchronous hand-over of a call to the user-interface (main) thread: the calling
// worker waits until the main thread has run it. On the main thread, or when no Qt
// application exists (command-line tools), the call runs at once on the caller.
#pragma once

#include <functional>

void Synchronize(const std::function<void()> &Proc);
bool IsMainThread();
