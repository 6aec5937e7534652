// Starting programs: detached, or awaited as the desktop user.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace Platform {

struct UsuarioDesktop;

// Full path of a program found on PATH, or "" when there is none.
std::string FindProgram(const std::string &Name);
// Starts Arguments[0] with the rest as its arguments, detached from this process
// (its own session, reaped by init). True when the program could be executed.
bool SpawnDetached(const std::vector<std::string> &Arguments);

// Runs Arguments[0] (a full path) with exactly Ambiente ("NAME=value") as its
// environment, standard streams on /dev/null, in its own process group, in the folder
// Pasta, and waits for it at most LimiteMs. When Como is given and this process runs
// as root, the program runs as that user (groups, group, user dropped before exec;
// it is not started when that fails). Answers its exit status; -1 when it could not
// be started, was killed, or did not end in time (then its process group is killed).
int ExecutarEsperando(const std::vector<std::string> &Arguments, const std::vector<std::string> &Ambiente,
                      const UsuarioDesktop *Como, const std::string &Pasta, int LimiteMs);

} // namespace Platform
