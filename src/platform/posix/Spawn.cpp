#include "posix/Spawn.h"

#include "posix/UsuarioDesktop.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform {
namespace {

// Closes the descriptors From..To (To inclusive).
void Fechar(unsigned From, unsigned To) {
  if (From > To || close_range(From, To, 0) == 0)
    return;
  const long Maximo = sysconf(_SC_OPEN_MAX);
  const unsigned Fim = std::min(To, unsigned(Maximo > 0 ? Maximo : 1024) - 1);
  for (unsigned Fd = From; Fd <= Fim; ++Fd)
    close(int(Fd));
}

// The detached program gets /dev/null for its standard streams and none of the
// caller's other descriptors, except Keep (the close-on-exec report pipe): a caller
// that reads our output until its end must not wait for that program. Returns where
// Keep now is.
int SoltarDescritores(int Keep) {
  if (Keep <= 2)
    Keep = fcntl(Keep, F_DUPFD_CLOEXEC, 3);
  const int Nulo = open("/dev/null", O_RDWR);
  for (int Fd = 0; Fd <= 2 && Nulo >= 0; ++Fd)
    if (Fd != Nulo)
      dup2(Nulo, Fd);
  if (Keep < 3) { // no report then: the parent takes the end of file for success
    Fechar(3, ~0U);
    return -1;
  }
  Fechar(3, unsigned(Keep) - 1);
  Fechar(unsigned(Keep) + 1, ~0U);
  return Keep;
}

} // namespace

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
  // Made before fork: the child of a threaded process must not allocate.
  std::vector<char *> Argv;
  for (const std::string &A : Arguments)
    Argv.push_back(const_cast<char *>(A.c_str()));
  Argv.push_back(nullptr);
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
    Canal[1] = SoltarDescritores(Canal[1]);
    execvp(Argv[0], Argv.data());
    const int Erro = errno;
    if (Canal[1] >= 0) {
      [[maybe_unused]] ssize_t Escrito = write(Canal[1], &Erro, sizeof(Erro));
    }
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

namespace {

// Waits for the child at most LimiteMs; true with its status when it ended.
bool Esperar(pid_t Filho, int LimiteMs, int &Estado) {
  const int Pidfd = int(syscall(SYS_pidfd_open, Filho, 0));
  if (Pidfd >= 0) {
    pollfd P{Pidfd, POLLIN, 0};
    int Pronto;
    do
      Pronto = poll(&P, 1, LimiteMs);
    while (Pronto < 0 && errno == EINTR);
    close(Pidfd);
    if (Pronto == 1)
      return waitpid(Filho, &Estado, 0) == Filho;
    return false;
  }
  // Kernels before 5.3 have no process descriptors: look every 20 ms.
  for (int Passado = 0; Passado <= LimiteMs; Passado += 20) {
    const pid_t R = waitpid(Filho, &Estado, WNOHANG);
    if (R == Filho)
      return true;
    if (R < 0)
      return false;
    usleep(20000);
  }
  return false;
}

} // namespace

int ExecutarEsperando(const std::vector<std::string> &Arguments, const std::vector<std::string> &Ambiente,
                      const UsuarioDesktop *Como, const std::string &Pasta, int LimiteMs) {
  if (Arguments.empty())
    return -1;
  // Made before fork: the child of a threaded process must not allocate.
  std::vector<char *> Argv, Envp;
  for (const std::string &A : Arguments)
    Argv.push_back(const_cast<char *>(A.c_str()));
  Argv.push_back(nullptr);
  for (const std::string &V : Ambiente)
    Envp.push_back(const_cast<char *>(V.c_str()));
  Envp.push_back(nullptr);
  const bool Trocar = Como != nullptr && geteuid() == 0 && Como->Uid != 0;
  std::vector<gid_t> Grupos = Como ? Como->Grupos : std::vector<gid_t>{};
  if (Trocar && Grupos.empty())
    Grupos.push_back(Como->Gid);
  const uid_t Uid = Como ? Como->Uid : 0;
  const gid_t Gid = Como ? Como->Gid : 0;

  const pid_t Filho = fork();
  if (Filho < 0)
    return -1;
  if (Filho == 0) {
    setpgid(0, 0);
    SoltarDescritores(-1);
    // Groups first, then the group, then the user: after setuid nothing else may be
    // dropped. A failure at any point must not leave the program running as root.
    if (Trocar && (setgroups(Grupos.size(), Grupos.data()) != 0 || setgid(Gid) != 0 || setuid(Uid) != 0 ||
                   setuid(0) == 0))
      _exit(126);
    if (chdir(Pasta.c_str()) != 0 && chdir("/") != 0)
      _exit(126);
    execve(Argv[0], Argv.data(), Envp.data());
    _exit(127);
  }
  setpgid(Filho, Filho); // also here: the kill below must not race the child's own call
  int Estado = 0;
  if (!Esperar(Filho, LimiteMs, Estado)) {
    kill(-Filho, SIGKILL);
    waitpid(Filho, &Estado, 0);
    return -1;
  }
  return WIFEXITED(Estado) ? WEXITSTATUS(Estado) : -1;
}

} // namespace Platform
