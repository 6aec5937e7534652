#include "posix/PosixPlatform.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace Platform {
namespace {
std::string PastaPessoal() {
  if (const char *Home = std::getenv("HOME"); Home && *Home)
    return Home;
  if (const passwd *P = getpwuid(getuid()))
    return P->pw_dir;
  return "/root";
}

// The Wine prefix: $WINEPREFIX, else ~/.wine; with separator.
std::string PrefixoWine() {
  std::string Prefixo;
  if (const char *P = std::getenv("WINEPREFIX"); P && *P)
    Prefixo = P;
  else
    Prefixo = PastaPessoal() + "/.wine";
  if (Prefixo.back() != '/')
    Prefixo += '/';
  return Prefixo;
}
} // namespace

std::string PosixPlatform::WindowsDirectory() { return PrefixoWine() + "drive_c/windows/"; }
std::string PosixPlatform::SystemDirectory() { return WindowsDirectory() + "system32/"; }
std::string PosixPlatform::FontsDirectory() { return WindowsDirectory() + "Fonts/"; }

} // namespace Platform
