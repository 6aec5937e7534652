// Starting programs and work in child processes: detached, or awaited as the desktop
// user.
#pragma once

#include "FimDoPrograma.h"
#include "Manipulador.h"

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Platform {

struct TUsuarioDesktop;

// A close-on-exec pipe between this process and a child: each side closes the end it
// does not use (Fechar; after fork that is a plain system call, safe in the copy of a
// threaded process). Both ends are empty, with errno, when no pipe could be made.
struct TCanal {
  TDescritor Leitura;
  TDescritor Escrita;
};
TCanal CriarCanal();

// Full path of a program found on PATH, or "" when there is none.
std::string FindProgram(const std::string &Name);
// Starts Arguments[0] with the rest as its arguments, detached from this process
// (its own session, reaped by init). True when the program could be executed.
bool SpawnDetached(const std::vector<std::string> &Arguments);
// The same with Arguments[0] a full path, exactly Ambiente ("NAME=value") as its
// environment and Pasta as its folder, run as Como when this process runs as root
// (groups, group, user dropped before exec; it is not started when that fails).
bool SpawnDetachedComo(const std::vector<std::string> &Arguments, const std::vector<std::string> &Ambiente,
                       const TUsuarioDesktop &Como, const std::string &Pasta);

// Runs Arguments[0] (a full path) with exactly Ambiente ("NAME=value") as its
// environment, standard streams on /dev/null, in its own process group, in the folder
// Pasta, and waits for it at most LimiteMs. When Como is given and this process runs
// as root, the program runs as that user (groups, group, user dropped before exec;
// it is not started when that fails: SemUsuario). Answers how it ended, named by the
// file name of Arguments[0]; one that had not ended at the limit is SemResposta, and
// its process group has been killed (what it started in a session of its own is the
// caller's to stop).
TFimDoPrograma ExecutarEsperando(const std::vector<std::string> &Arguments,
                                 const std::vector<std::string> &Ambiente, const TUsuarioDesktop *Como,
                                 const std::string &Pasta, int LimiteMs);

// What a piece of work done in a child process answered.
struct TResultadoFilho {
  int Erro = 0;      // 0, or the errno value of what failed; ETIMEDOUT: stopped at the limit
  std::string Saida; // what it wrote to its descriptor
};

// Runs Trabalho in a child process (a copy of this one, nothing executed) with Como's
// rights when this process runs as root for another user (groups, group and user
// dropped first; EPERM, and Trabalho is not run, when that fails), and waits for it
// at most LimiteMs; past that its process group is killed (ETIMEDOUT). The child has
// its own process group and keeps the signals that ask a run to stop blocked: a Ctrl+C
// never leaves its work half done. Trabalho gets a descriptor for what it answers (at
// most LimiteSaida bytes; more is EFBIG) and returns 0 or an errno value. It runs in
// the copy of a threaded process: system calls on what was made before the fork only,
// no allocation, no lock.
TResultadoFilho ExecutarNoFilho(const TUsuarioDesktop *Como, int LimiteMs, std::size_t LimiteSaida,
                                const std::function<int(int Saida)> &Trabalho);

} // namespace Platform
