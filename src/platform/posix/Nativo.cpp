/*
 * The native platform on POSIX systems is a new TPosixPlatform.
 */
#include "posix/PosixPlatform.h"

namespace Platform {
std::unique_ptr<IPlatform> CreateNative() { return std::make_unique<TPosixPlatform>(); }
} // namespace Platform
