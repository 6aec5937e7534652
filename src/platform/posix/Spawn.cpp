#include "posix/Spawn.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform {

std::string FindProgram(const std::string &Name) {
  if (Name.find('/') != std::string::npos)
    return access(Name.c_str(), X_OK) == 0 ? Name : std::string();
  const char *Path = std::getenv("PATH");
  std::istringstream Pastas(Path ? Path : "/usr/local/bin:/usr/bin:/bin");
  std::string Pasta;
  while (std::getline(Pastas, Pasta, ':')) {
    const std::string Candidato = (Pasta.empty() ? "." : Pasta) + "/" + Name;
    struct stat S {};
    if (stat(Candidato.c_str(), &S) == 0 && S_ISREG(S.st_mode) && access(Candidato.c_str(), X_OK) == 0)
      return Candidato;
  }
  return {};
}

bool SpawnDetached(const std::vector<std::string> &Arguments) {
  if (Arguments.empty())
    return false;
  // A close-on-exec pipe tells whether the grandchild reached exec.
  int Canal[2];
  if (pipe2(Canal, O_CLOEXEC) != 0)
    return false;
  const pid_t Filho = fork();
  if (Filho < 0) {
    close(Canal[0]);
    close(Canal[1]);
    return false;
  }
  if (Filho == 0) {
    setsid();
    const pid_t Neto = fork();
    if (Neto != 0)
      _exit(Neto < 0 ? 1 : 0);
    std::vector<char *> Argv;
    for (const std::string &A : Arguments)
      Argv.push_back(const_cast<char *>(A.c_str()));
    Argv.push_back(nullptr);
    execvp(Argv[0], Argv.data());
    const int Erro = errno;
    [[maybe_unused]] ssize_t Escrito = write(Canal[1], &Erro, sizeof(Erro));
    _exit(127);
  }
  close(Canal[1]);
  int Estado = 0;
  waitpid(Filho, &Estado, 0);
  int Erro = 0;
  const ssize_t Lido = read(Canal[0], &Erro, sizeof(Erro));
  close(Canal[0]);
  return WIFEXITED(Estado) && WEXITSTATUS(Estado) == 0 && Lido == 0;
}

} // namespace Platform
