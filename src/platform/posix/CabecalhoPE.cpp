// The architecture of a Windows program or library in the terminal folder. That folder
// is the desktop user's: when this process acts for them as root, the first bytes are
// read by a child that has become that user, so that root opens nothing they control.
#include "posix/PosixPlatform.h"
#include "posix/Spawn.h"
#include "posix/UsuarioDesktop.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Platform {
namespace {

// A regular file only (never a link, and no waiting on a pipe or a device): its first
// bytes into Buffer; how many were read, -1 when none could be.
ssize_t LerInicio(const char *Caminho, char *Buffer, std::size_t Tamanho) {
  const TDescritor Fd(open(Caminho, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!Fd)
    return -1;
  struct stat S {};
  ssize_t Lidos = -1;
  if (fstat(Fd.Valor(), &S) == 0 && S_ISREG(S.st_mode)) {
    Lidos = 0;
    while (std::size_t(Lidos) < Tamanho) {
      const ssize_t N = read(Fd.Valor(), Buffer + Lidos, Tamanho - std::size_t(Lidos));
      if (N < 0 && errno == EINTR)
        continue;
      if (N <= 0)
        break;
      Lidos += N;
    }
  }
  return Lidos;
}

// The same, done by a child running as User; what it read comes through a pipe. The
// child uses only calls that are safe after fork in a threaded process.
std::string LerComo(const TUsuarioDesktop &User, const std::string &Caminho) {
  const std::vector<gid_t> Grupos = User.Grupos; // copied before fork: no allocation after
  TCanal Canal = CriarCanal();
  if (!Canal.Leitura)
    return {};
  const pid_t Filho = fork();
  if (Filho == 0) {
    Canal.Leitura.Fechar();
    static char Buffer[BytesCabecalhoPE];
    if (setgroups(Grupos.size(), Grupos.data()) != 0 || setgid(User.Gid) != 0 || setuid(User.Uid) != 0)
      _exit(1);
    const ssize_t N = LerInicio(Caminho.c_str(), Buffer, sizeof(Buffer));
    for (ssize_t Escritos = 0; Escritos < N;) {
      const ssize_t E = write(Canal.Escrita.Valor(), Buffer + Escritos, std::size_t(N - Escritos));
      if (E <= 0)
        _exit(1);
      Escritos += E;
    }
    _exit(0);
  }
  Canal.Escrita.Fechar();
  std::string Bytes;
  if (Filho > 0) {
    char Buffer[BytesCabecalhoPE];
    pollfd P{Canal.Leitura.Valor(), POLLIN, 0};
    // A read of a few kilobytes; a child that does not answer within seconds is stuck.
    while (Bytes.size() < BytesCabecalhoPE && poll(&P, 1, 10000) == 1) {
      const ssize_t N = read(Canal.Leitura.Valor(), Buffer, sizeof(Buffer));
      if (N <= 0)
        break;
      Bytes.append(Buffer, std::size_t(N));
    }
    kill(Filho, SIGKILL); // ended already, or stuck
    while (waitpid(Filho, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return Bytes;
}

} // namespace

TArquiteturaPE TPosixPlatform::FileArchitecture(const std::string &Path) {
  if (AgindoPorOutroUsuario())
    return ArquiteturaPE(LerComo(UsuarioDesktopAtual(), Path));
  char Buffer[BytesCabecalhoPE];
  const ssize_t N = LerInicio(Path.c_str(), Buffer, sizeof(Buffer));
  return N <= 0 ? TArquiteturaPE::NaoPE : ArquiteturaPE(std::string_view(Buffer, std::size_t(N)));
}

} // namespace Platform
