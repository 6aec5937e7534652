#include "posix/Spawn.h"

#include "posix/UsuarioDesktop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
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

TCanal CriarCanal() {
  int Pontas[2];
  if (pipe2(Pontas, O_CLOEXEC) != 0)
    return {};
  return {TDescritor(Pontas[0]), TDescritor(Pontas[1])};
}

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

namespace {

// Another user's rights for a child: supplementary groups, group and user, prepared
// before the fork (the child of a threaded process must not allocate) and dropped in
// that order (after setuid nothing else may be dropped). Nothing changes when this
// process is not root or Como is root.
class TTroca {
public:
  explicit TTroca(const TUsuarioDesktop *Como)
      : FTrocar(Como != nullptr && geteuid() == 0 && Como->Uid != 0),
        FGrupos(Como ? Como->Grupos : std::vector<gid_t>{}), FUid(Como ? Como->Uid : 0),
        FGid(Como ? Como->Gid : 0) {
    if (FTrocar && FGrupos.empty())
      FGrupos.push_back(FGid);
  }
  // In the child. False when a step failed: the child must not go on as root.
  bool Aplicar() const {
    return !FTrocar || (setgroups(FGrupos.size(), FGrupos.data()) == 0 && setgid(FGid) == 0 &&
                        setuid(FUid) == 0 && setuid(0) != 0);
  }

private:
  bool FTrocar;
  std::vector<gid_t> FGrupos;
  uid_t FUid;
  gid_t FGid;
};

std::vector<char *> Vetor(const std::vector<std::string> &Textos) {
  std::vector<char *> V;
  for (const std::string &T : Textos)
    V.push_back(const_cast<char *>(T.c_str()));
  V.push_back(nullptr);
  return V;
}

// How long a detached start may take to reach the program: a folder on a file system
// that does not answer (the user's home on a frozen network mount) must not hold the
// caller, which may be the window's thread.
constexpr int LimiteInicioMs = 10 * 1000;

// Starts Argv detached: Envp (nullptr: this process's) and Pasta (nullptr: this
// process's folder) for the program, Troca applied before exec.
bool Soltar(const std::vector<char *> &Argv, const std::vector<char *> *Envp, const TTroca &Troca,
            const char *Pasta) {
  // A close-on-exec pipe tells the grandchild's number (from the child) and whether the
  // grandchild reached exec.
  TCanal Canal = CriarCanal();
  if (!Canal.Leitura)
    return false;
  const pid_t Filho = fork();
  if (Filho < 0)
    return false;
  if (Filho == 0) {
    setsid();
    const pid_t Neto = fork();
    if (Neto != 0) {
      if (Neto > 0) {
        [[maybe_unused]] ssize_t Escrito = write(Canal.Escrita.Valor(), &Neto, sizeof(Neto));
      }
      _exit(Neto < 0 ? 1 : 0);
    }
    const int Relato = SoltarDescritores(Canal.Escrita.Valor());
    int Erro = EPERM;
    if (Troca.Aplicar() && (Pasta == nullptr || chdir(Pasta) == 0 || chdir("/") == 0)) {
      if (Envp)
        execve(Argv[0], Argv.data(), Envp->data());
      else
        execvp(Argv[0], Argv.data());
      Erro = errno;
    }
    if (Relato >= 0) {
      [[maybe_unused]] ssize_t Escrito = write(Relato, &Erro, sizeof(Erro));
    }
    _exit(127);
  }
  Canal.Escrita.Fechar();
  int Estado = 0;
  while (waitpid(Filho, &Estado, 0) < 0 && errno == EINTR) {
  }
  pid_t Neto = 0;
  if (!WIFEXITED(Estado) || WEXITSTATUS(Estado) != 0 ||
      read(Canal.Leitura.Valor(), &Neto, sizeof(Neto)) != ssize_t(sizeof(Neto)) || Neto <= 0)
    return false;
  pollfd P{Canal.Leitura.Valor(), POLLIN, 0};
  int Pronto;
  do
    Pronto = poll(&P, 1, LimiteInicioMs);
  while (Pronto < 0 && errno == EINTR);
  if (Pronto != 1) {
    kill(Neto, SIGKILL); // still before its exec: not started
    return false;
  }
  int Erro = 0;
  return read(Canal.Leitura.Valor(), &Erro, sizeof(Erro)) == 0;
}

} // namespace

bool SpawnDetached(const std::vector<std::string> &Arguments) {
  if (Arguments.empty())
    return false;
  // Made before fork: the child of a threaded process must not allocate.
  return Soltar(Vetor(Arguments), nullptr, TTroca(nullptr), nullptr);
}

bool SpawnDetachedComo(const std::vector<std::string> &Arguments, const std::vector<std::string> &Ambiente,
                       const TUsuarioDesktop &Como, const std::string &Pasta) {
  if (Arguments.empty() || Arguments[0].empty() || Arguments[0][0] != '/')
    return false;
  const std::vector<char *> Envp = Vetor(Ambiente);
  return Soltar(Vetor(Arguments), &Envp, TTroca(&Como), Pasta.c_str());
}

namespace {

// Waits for the child at most LimiteMs; true with its status when it ended.
bool Esperar(pid_t Filho, int LimiteMs, int &Estado) {
  if (const TDescritor Pidfd(int(syscall(SYS_pidfd_open, Filho, 0))); Pidfd) {
    pollfd P{Pidfd.Valor(), POLLIN, 0};
    int Pronto;
    do
      Pronto = poll(&P, 1, LimiteMs);
    while (Pronto < 0 && errno == EINTR);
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

// Kills the child's process group and collects the child. Even that wait is bounded: a
// process stuck in a file system that does not answer dies only when it answers, and
// is then left to be collected at the end of this process.
void Matar(pid_t Filho) {
  kill(-Filho, SIGKILL);
  int Estado = 0;
  Esperar(Filho, 5000, Estado);
}

} // namespace

namespace {

// What the child of ExecutarEsperando tells through its close-on-exec pipe when it
// does not reach the program: how, and the error number. Nothing (the pipe closes at
// exec) when it does.
struct TRelatoDoFilho {
  TFimDoPrograma::TComo Como;
  int Erro;
};

std::string NomeDoPrograma(const std::string &Caminho) { return Caminho.substr(Caminho.rfind('/') + 1); }

} // namespace

TFimDoPrograma ExecutarEsperando(const std::vector<std::string> &Arguments,
                                 const std::vector<std::string> &Ambiente, const TUsuarioDesktop *Como,
                                 const std::string &Pasta, int LimiteMs) {
  using C = TFimDoPrograma::TComo;
  TFimDoPrograma Fim = TFimDoPrograma::De(
      C::NaoIniciado, EINVAL, Arguments.empty() ? std::string() : NomeDoPrograma(Arguments[0]), LimiteMs);
  if (Arguments.empty())
    return Fim;
  // Made before fork: the child of a threaded process must not allocate.
  const std::vector<char *> Argv = Vetor(Arguments), Envp = Vetor(Ambiente);
  const TTroca Troca(Como);
  TCanal Canal = CriarCanal();
  if (!Canal.Leitura) {
    Fim.Valor = errno;
    return Fim;
  }

  const pid_t Filho = fork();
  if (Filho < 0) {
    Fim.Valor = errno;
    return Fim;
  }
  if (Filho == 0) {
    setpgid(0, 0);
    const int Relato = SoltarDescritores(Canal.Escrita.Valor());
    TRelatoDoFilho R{C::SemUsuario, EPERM};
    if (Troca.Aplicar()) {
      R.Como = C::NaoIniciado;
      if (chdir(Pasta.c_str()) == 0 || chdir("/") == 0)
        execve(Argv[0], Argv.data(), Envp.data());
      R.Erro = errno;
    }
    if (Relato >= 0) {
      [[maybe_unused]] ssize_t Escrito = write(Relato, &R, sizeof(R));
    }
    _exit(127);
  }
  setpgid(Filho, Filho); // also here: the kill below must not race the child's own call
  Canal.Escrita.Fechar();
  int Estado = 0;
  if (!Esperar(Filho, LimiteMs, Estado)) {
    Matar(Filho);
    Fim.Como = C::SemResposta;
    Fim.Valor = 0;
    return Fim;
  }
  // The child has ended: its end of the pipe is closed, the read does not wait.
  TRelatoDoFilho R{};
  if (read(Canal.Leitura.Valor(), &R, sizeof(R)) == ssize_t(sizeof(R))) {
    Fim.Como = R.Como;
    Fim.Valor = R.Erro;
  } else if (WIFEXITED(Estado)) {
    Fim.Como = C::Terminou;
    Fim.Valor = WEXITSTATUS(Estado);
  } else {
    Fim.Como = C::Interrompido;
    Fim.Valor = WIFSIGNALED(Estado) ? WTERMSIG(Estado) : 0;
  }
  return Fim;
}

namespace {

using TRelogio = std::chrono::steady_clock;

int Restante(TRelogio::time_point Prazo) {
  const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(Prazo - TRelogio::now()).count();
  return Ms < 0 ? 0 : int(std::min<long long>(Ms, 1 << 30));
}

// Reads the child's answer until it closes its end (it ended) or the time is up.
// False when the time ran out or the answer was longer than Limite (Erro says which).
bool LerResposta(int Fd, TRelogio::time_point Prazo, std::size_t Limite, std::string &Saida, int &Erro) {
  char Bloco[4096];
  for (;;) {
    pollfd P{Fd, POLLIN, 0};
    const int Pronto = poll(&P, 1, Restante(Prazo));
    if (Pronto < 0 && errno == EINTR)
      continue;
    if (Pronto <= 0) {
      Erro = ETIMEDOUT;
      return false;
    }
    const ssize_t N = read(Fd, Bloco, sizeof(Bloco));
    if (N < 0 && errno == EINTR)
      continue;
    if (N <= 0)
      return true;
    if (Saida.size() + std::size_t(N) > Limite) {
      Erro = EFBIG;
      return false;
    }
    Saida.append(Bloco, std::size_t(N));
  }
}

} // namespace

TResultadoFilho ExecutarNoFilho(const TUsuarioDesktop *Como, int LimiteMs, std::size_t LimiteSaida,
                                const std::function<int(int Saida)> &Trabalho) {
  TResultadoFilho R;
  const TTroca Troca(Como);
  sigset_t Parar;
  sigemptyset(&Parar);
  for (const int Sinal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    sigaddset(&Parar, Sinal);
  R.Saida.reserve(std::min<std::size_t>(LimiteSaida, 65536));
  TCanal Canal = CriarCanal();
  if (!Canal.Leitura) {
    R.Erro = errno;
    return R;
  }
  const auto Prazo = TRelogio::now() + std::chrono::milliseconds(LimiteMs);
  const pid_t Filho = fork();
  if (Filho < 0) {
    R.Erro = errno;
    return R;
  }
  if (Filho == 0) {
    setpgid(0, 0);
    sigprocmask(SIG_BLOCK, &Parar, nullptr);
    Canal.Leitura.Fechar();
    const int Saida = SoltarDescritores(Canal.Escrita.Valor());
    if (Saida < 0 || !Troca.Aplicar() || chdir("/") != 0)
      _exit(EPERM);
    _exit(Trabalho(Saida) & 0xFF);
  }
  setpgid(Filho, Filho); // also here: the kill below must not race the child's own call
  Canal.Escrita.Fechar();
  int Estado = 0;
  const bool Respondeu = LerResposta(Canal.Leitura.Valor(), Prazo, LimiteSaida, R.Saida, R.Erro);
  Canal.Leitura.Fechar();
  // The answer ends when the child does: a moment more for its exit to be seen.
  if (!Respondeu || !Esperar(Filho, std::max(Restante(Prazo), 1000), Estado)) {
    Matar(Filho);
    if (R.Erro == 0)
      R.Erro = ETIMEDOUT;
    R.Saida.clear();
    return R;
  }
  // A child killed by a signal (a file truncated under its mapping, for one) did not
  // finish its work.
  R.Erro = WIFEXITED(Estado) ? WEXITSTATUS(Estado) : EIO;
  if (R.Erro != 0)
    R.Saida.clear();
  return R;
}

} // namespace Platform
