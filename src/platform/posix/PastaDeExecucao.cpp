#include "PastaDeExecucao.h"
#include "Manipulador.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// A folder only the running user can enter, looked at without following a link.
bool Privada(const std::string &Pasta) {
  struct stat Estado {};
  return !Pasta.empty() && lstat(Pasta.c_str(), &Estado) == 0 && S_ISDIR(Estado.st_mode) &&
         Estado.st_uid == geteuid() && (Estado.st_mode & 0777) == 0700;
}

// The temporary folder is shared: the folder is made 0700 and then checked through a
// descriptor opened without following links, so another user's link or folder of that
// name is never taken.
std::string CriarNoTemporario() {
  const char *Tmp = std::getenv("TMPDIR");
  std::string Base = Tmp && *Tmp == '/' ? Tmp : "/tmp";
  if (Base.size() > 1 && Base.back() == '/')
    Base.pop_back();
  std::string Nome = std::to_string(geteuid());
  if (const passwd *Usuario = getpwuid(geteuid()); Usuario && Usuario->pw_name && *Usuario->pw_name)
    Nome = Usuario->pw_name;
  const std::string Pasta = Base + "/runtime-" + Nome;
  if (mkdir(Pasta.c_str(), 0700) != 0 && errno != EEXIST)
    return std::string();
  const TDescritor Fd(open(Pasta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!Fd)
    return std::string();
  struct stat Estado {};
  const bool Nossa = fstat(Fd.Valor(), &Estado) == 0 && Estado.st_uid == geteuid() &&
                     ((Estado.st_mode & 0777) == 0700 || fchmod(Fd.Valor(), 0700) == 0);
  return Nossa ? Pasta : std::string();
}

} // namespace

std::string PrepararPastaDeExecucao() {
  const char *Atual = std::getenv("XDG_RUNTIME_DIR");
  const std::string Anterior = Atual ? Atual : "";
  if (Privada(Anterior))
    return Anterior;
  std::string Pasta = "/run/user/" + std::to_string(geteuid());
  if (!Privada(Pasta))
    Pasta = CriarNoTemporario();
  if (Pasta.empty())
    return Pasta;
  const char *Wayland = std::getenv("WAYLAND_DISPLAY");
  if (Wayland && *Wayland && *Wayland != '/' && !Anterior.empty())
    setenv("WAYLAND_DISPLAY", (Anterior + "/" + Wayland).c_str(), 1);
  setenv("XDG_RUNTIME_DIR", Pasta.c_str(), 1);
  return Pasta;
}

} // namespace Platform
