/*
 * Builds the Windows platform as the native IPlatform.
 */
#include "windows/WindowsPlatform.h"

namespace Platform {
std::unique_ptr<IPlatform> CreateNative() { return std::make_unique<TWindowsPlatform>(); }
} // namespace Platform
