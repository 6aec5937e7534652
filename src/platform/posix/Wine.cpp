// The Windows side of the terminal lives in the desktop user's Wine prefix, and all
// Wine work runs as that user: Wine refuses a prefix owned by someone else, and
// registrations made in root's prefix are never seen by the user's programs.
#include "posix/ComoUsuario.h"
#include "posix/PosixPlatform.h"
#include "posix/Spawn.h"
#include "posix/UsuarioDesktop.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace Platform {
namespace {

// Long enough for a first start of Wine on a slow machine; a registration that takes
// longer is taken for a hung one.
constexpr int LimiteRegistroMs = 90 * 1000;
constexpr int LimiteCriacaoPrefixoMs = 5 * 60 * 1000;
constexpr int LimiteCopiaMs = 60 * 1000;
// The 32-bit probe does nothing but answer; Wine starts it in seconds once the prefix
// exists.
constexpr int LimiteSondaMs = 60 * 1000;
// wineserver -k asks the prefix's server to end every program of the prefix.
constexpr int LimiteParadaMs = 15 * 1000;
// The "#arch=" line comes within the first lines of system.reg.
constexpr std::size_t InicioDoRegistro = 4096;
const char *const NomeSonda32 = "kap-sonda32.exe";

// A Linux path as Wine programs see it: inside the prefix's drive_c it is on drive C:
// (the programs of the prefix know their own folders by those names), elsewhere on
// drive Z:, the root folder.
std::string CaminhoWindows(const std::string &Caminho) {
  const std::string DriveC = UsuarioDesktopAtual().PrefixoWine + "drive_c/";
  std::string Saida = Caminho.rfind(DriveC, 0) == 0 ? "C:\\" + Caminho.substr(DriveC.size()) : "Z:" + Caminho;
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
  const TUsuarioDesktop &U = UsuarioDesktopAtual();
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

const TUsuarioDesktop *ComoQuem() { return AgindoPorOutroUsuario() ? &UsuarioDesktopAtual() : nullptr; }

// Ends every program of the user's prefix. Wine starts each Windows program in a
// session of its own, out of reach of the process group of the "wine" that was
// stopped: one of them blocked (in a FIFO planted in the prefix, say) would hold every
// later start of Wine in that prefix, and outlive the run.
void PararWineDoUsuario() {
  const std::string Wineserver = FindProgram("wineserver");
  if (Wineserver.empty())
    return;
  const TUsuarioDesktop &U = UsuarioDesktopAtual();
  ExecutarEsperando({Wineserver, "-k"}, AmbienteDoUsuario(), &U, U.Home, LimiteDoPrograma(LimiteParadaMs));
}

// Wine running Argumentos for the desktop user, named Programa in what the run says of
// it. One that does not answer in time is stopped with everything of the prefix.
TFimDoPrograma ExecutarWine(const std::vector<std::string> &Argumentos, const std::string &Programa,
                            int LimiteMs) {
  LimiteMs = LimiteDoPrograma(LimiteMs);
  const std::string Wine = FindProgram("wine");
  if (Wine.empty())
    return TFimDoPrograma::De(TFimDoPrograma::TComo::NaoIniciado, ENOENT, "wine", LimiteMs);
  std::vector<std::string> Linha{Wine};
  Linha.insert(Linha.end(), Argumentos.begin(), Argumentos.end());
  const TUsuarioDesktop &U = UsuarioDesktopAtual();
  TFimDoPrograma Fim = ExecutarEsperando(Linha, AmbienteDoUsuario(), &U, U.Home, LimiteMs);
  if (Fim.Como != TFimDoPrograma::TComo::NaoIniciado && Fim.Como != TFimDoPrograma::TComo::SemUsuario)
    Fim.Programa = Programa;
  if (Fim.Esgotado())
    PararWineDoUsuario();
  return Fim;
}

} // namespace

std::string TPosixPlatform::WindowsDirectory() {
  return UsuarioDesktopAtual().PrefixoWine + "drive_c/windows/";
}
std::string TPosixPlatform::SystemDirectory() { return WindowsDirectory() + "system32/"; }
std::string TPosixPlatform::FontsDirectory() { return WindowsDirectory() + "Fonts/"; }

bool TPosixPlatform::SystemFoldersNeedPreparing() {
  return !Existe(UsuarioDesktopAtual().PrefixoWine + "system.reg") || !Existe(SystemDirectory()) ||
         !Existe(FontsDirectory());
}

// A prefix is made by Wine on its first start; an installation must not leave that to
// the first start of the retail programs, nor copy into a folder that is not there
// yet. A prefix without its registry has never been started: wineboot makes it.
TPreparoDoSistema TPosixPlatform::PrepareSystemFolders() {
  TPreparoDoSistema Preparo;
  if (!SystemFoldersNeedPreparing())
    return Preparo;
  Preparo.Programa = ExecutarWine({"wineboot", "--init"}, "wineboot", LimiteCriacaoPrefixoMs);
  Preparo.Prontas = Preparo.Programa.Saiu(0) && Existe(SystemDirectory()) && Existe(FontsDirectory());
  return Preparo;
}

// The registry is the user's file: read as them, never waited on when it is no regular file.
TPastasDeSistema TPosixPlatform::SystemFolders() {
  const std::string Prefixo = UsuarioDesktopAtual().PrefixoWine;
  const std::optional<std::string> Registro =
      LerInicioComo(ComoQuem(), Prefixo + "system.reg", InicioDoRegistro);
  return PastasDoPrefixoWine(
      Prefixo, Registro ? ArquiteturaDoRegistroWine(*Registro) : TArquiteturaPrefixo::SemRegistro,
      Existe(SystemDirectory()), Existe(WindowsDirectory() + "syswow64"));
}

TDestinoBiblioteca TPosixPlatform::LibraryDestination(const std::string &LibraryPath) {
  return DestinoDaBiblioteca(FileArchitecture(LibraryPath), SystemFolders());
}

// The probe is a tiny 32-bit console program built with the installer: beside the
// programs in the build folder; once installed, in the package's own folder beside
// bin/ (/usr/bin/ and /usr/lib/kap-instalador/).
std::string TPosixPlatform::Sonda32() {
  const std::string Pasta = ExecutableDir();
  std::vector<std::string> Caminhos{Pasta + NomeSonda32};
  const std::string Bin = "/bin/";
  if (Pasta.size() > Bin.size() && Pasta.compare(Pasta.size() - Bin.size(), Bin.size(), Bin) == 0)
    Caminhos.push_back(Pasta.substr(0, Pasta.size() - Bin.size()) + "/lib/kap-instalador/" + NomeSonda32);
  for (const std::string &Caminho : Caminhos)
    if (Existe(Caminho))
      return Caminho;
  return {};
}

// Debian's 64-bit Wine runs 32-bit programs only with its 32-bit part (wine32, of the
// i386 architecture) installed: the probe, run for the desktop user in their prefix,
// tells. Without the probe there is nothing to ask, and the registrations that follow
// say themselves what fails.
TResposta32Bits TPosixPlatform::Runs32BitPrograms() {
  TResposta32Bits Resposta;
  if (FindProgram("wine").empty()) {
    Resposta.Execucao = TExecucao32Bits::SemWine;
    return Resposta;
  }
  const std::string Sonda = Sonda32();
  if (Sonda.empty())
    return Resposta;
  Resposta.Sonda = ExecutarWine({CaminhoWindows(Sonda)}, NomeSonda32, LimiteSondaMs);
  Resposta.Execucao = Execucao32BitsDaSonda(Resposta.Sonda);
  return Resposta;
}

// As the user: the prefix is theirs, and a link they put there leads nowhere else. A
// 64-bit prefix of a Wine without its 32-bit part may lack syswow64: it is made, so
// that the library waits where the 32-bit programs will look.
bool TPosixPlatform::CopyToSystemFolder(const std::string &Source, const std::string &Destination) {
  if (Existe(Destination))
    return false;
  const std::string Cp = FindProgram("cp");
  if (Cp.empty())
    return false;
  const TUsuarioDesktop &U = UsuarioDesktopAtual();
  const std::string Pasta = Destination.substr(0, Destination.rfind('/') + 1);
  const int Limite = LimiteDoPrograma(LimiteCopiaMs);
  if (const std::string Mkdir = FindProgram("mkdir");
      !Pasta.empty() && !Existe(Pasta) &&
      (Mkdir.empty() ||
       !ExecutarEsperando({Mkdir, "--", Pasta}, AmbienteDoUsuario(), &U, U.Home, Limite).Saiu(0)))
    return false;
  return ExecutarEsperando({Cp, "--no-clobber", "--", Source, Destination}, AmbienteDoUsuario(), &U, U.Home,
                           Limite)
             .Saiu(0) &&
         Existe(Destination);
}

// Awaited: regsvr32 answers whether the library registered, and under Wine that can
// come long after the start. The regsvr32 of the library's architecture is named by its
// place in the prefix; one that is not there (a 64-bit Wine without its 32-bit part)
// cannot be started.
TFimDoPrograma TPosixPlatform::RegisterLibrary(const std::string &Regsvr32, const std::string &LibraryPath) {
  if (FindProgram("wine").empty() || Regsvr32.empty() || !Existe(Regsvr32))
    return TFimDoPrograma::De(TFimDoPrograma::TComo::NaoIniciado, ENOENT, "regsvr32.exe",
                              LimiteDoPrograma(LimiteRegistroMs));
  return ExecutarWine({CaminhoWindows(Regsvr32), "/s", CaminhoWindows(LibraryPath)}, "regsvr32.exe",
                      LimiteRegistroMs);
}

} // namespace Platform
