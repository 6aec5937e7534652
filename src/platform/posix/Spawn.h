// Starting programs without waiting for them.
#pragma once

#include <string>
#include <vector>

namespace Platform {
// Full path of a program found on PATH, or "" when there is none.
std::string FindProgram(const std::string &Name);
// Starts Arguments[0] with the rest as its arguments, detached from this process
// (its own session, reaped by init). True when the program could be executed.
bool SpawnDetached(const std::vector<std::string> &Arguments);
} // namespace Platform
