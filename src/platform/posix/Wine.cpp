// The Windows side of the terminal lives in the desktop user's Wine prefix, and all
// Wine work runs as that user: Wine refuses a prefix owned by someone else, and
// registrations made in root's prefix are never seen by the user's programs.
#include "posix/PosixPlatform.h"
#include "posix/Spawn.h"
#include "posix/UsuarioDesktop.h"

#include <cstdlib>
#include <sys/stat.h>

namespace Platform {
namespace {

// Long enough for a first start of Wine on a slow machine; a registration that takes
// longer is taken for a hung one.
constexpr int LimiteRegistroMs = 90 * 1000;
constexpr int LimiteCriacaoPrefixoMs = 5 * 60 * 1000;
constexpr int LimiteCopiaMs = 60 * 1000;

// A Linux path as Wine programs see it: the prefix's drive Z: is the root folder.
std::string CaminhoWindows(const std::string &Caminho) {
  std::string Saida = "Z:" + Caminho;
  for (char &C : Saida)
    if (C == '/')
      C = '\\';
  return Saida;
}

// The environment of a program run for the desktop user: theirs, with no display, so
// that Wine opens no window and no dialog (not even "the configuration is being
// updated"), without the Mono and Gecko installers' prompts and without making menu
// entries for the programs of the prefix.
std::vector<std::string> AmbienteDoUsuario() {
  const UsuarioDesktop &U = UsuarioDesktopAtual();
  std::string Prefixo = U.PrefixoWine;
  if (Prefixo.size() > 1 && Prefixo.back() == '/')
    Prefixo.pop_back();
  const char *Path = std::getenv("PATH");
  std::vector<std::string> Ambiente = {
      "PATH=" + std::string(Path && *Path ? Path : "/usr/local/bin:/usr/bin:/bin"),
      "HOME=" + U.Home,
      "USER=" + U.Nome,
      "LOGNAME=" + U.Nome,
      "WINEPREFIX=" + Prefixo,
      "WINEDEBUG=-all",
      "WINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d",
  };
  for (const char *Nome : {"LANG", "LC_ALL", "LC_CTYPE", "TMPDIR"})
    if (const char *Valor = std::getenv(Nome); Valor && *Valor)
      Ambiente.push_back(std::string(Nome) + "=" + Valor);
  return Ambiente;
}

bool Existe(const std::string &Caminho) {
  struct stat S {};
  return stat(Caminho.c_str(), &S) == 0;
}

int ExecutarWine(const std::vector<std::string> &Argumentos, int LimiteMs) {
  const std::string Wine = FindProgram("wine");
  if (Wine.empty())
    return -1;
  std::vector<std::string> Linha{Wine};
  Linha.insert(Linha.end(), Argumentos.begin(), Argumentos.end());
  const UsuarioDesktop &U = UsuarioDesktopAtual();
  return ExecutarEsperando(Linha, AmbienteDoUsuario(), &U, U.Home, LimiteMs);
}

} // namespace

std::string PosixPlatform::WindowsDirectory() {
  return UsuarioDesktopAtual().PrefixoWine + "drive_c/windows/";
}
std::string PosixPlatform::SystemDirectory() { return WindowsDirectory() + "system32/"; }
std::string PosixPlatform::FontsDirectory() { return WindowsDirectory() + "Fonts/"; }

// A prefix is made by Wine on its first start; an installation must not leave that to
// the first start of the retail programs, nor copy into a folder that is not there
// yet. A prefix without its registry has never been started: wineboot makes it.
bool PosixPlatform::PrepareSystemFolders() {
  const std::string Prefixo = UsuarioDesktopAtual().PrefixoWine;
  if (Existe(Prefixo + "system.reg") && Existe(SystemDirectory()) && Existe(FontsDirectory()))
    return true;
  if (ExecutarWine({"wineboot", "--init"}, LimiteCriacaoPrefixoMs) != 0)
    return false;
  return Existe(SystemDirectory()) && Existe(FontsDirectory());
}

bool PosixPlatform::CopyToSystemFolder(const std::string &Source, const std::string &Destination) {
  if (Existe(Destination))
    return false;
  const std::string Cp = FindProgram("cp");
  if (Cp.empty())
    return false;
  const UsuarioDesktop &U = UsuarioDesktopAtual();
  // As the user: the prefix is theirs, and a link they put there leads nowhere else.
  return ExecutarEsperando({Cp, "--no-clobber", "--", Source, Destination}, AmbienteDoUsuario(), &U, U.Home,
                           LimiteCopiaMs) == 0 &&
         Existe(Destination);
}

// Awaited: regsvr32 answers whether the library registered, and under Wine that can
// come long after the start.
bool PosixPlatform::RegisterLibrary(const std::string &LibraryPath) {
  return ExecutarWine({"regsvr32", "/s", CaminhoWindows(LibraryPath)}, LimiteRegistroMs) == 0;
}

} // namespace Platform
