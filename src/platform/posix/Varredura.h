// The limits of the address sweep on POSIX: one descriptor per attempt in flight.
#pragma once

#include <cstdint>

namespace Platform {
// Raises the soft open-file limit to the hard one; returns the soft limit in force.
std::uint64_t RaiseOpenFileLimit();
// Attempts in flight that the open-file limit allows, keeping room for the rest.
int DefaultMaxInFlight();
} // namespace Platform
