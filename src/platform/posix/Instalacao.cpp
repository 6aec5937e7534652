#include "ArquivoSeguro.h"
#include "posix/ComoUsuario.h"
#include "posix/Listagem.h"
#include "posix/PosixPlatform.h"
#include "posix/Spawn.h"
#include "posix/UsuarioDesktop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

// Freedesktop icon names, for a program without an icon of its own and for a web link.
const std::string IconeGenerico = "application-x-executable";
const std::string IconeDeLink = "text-html";

// Escapes of a string value of a desktop entry.
std::string EscaparValor(const std::string &Texto) {
  std::string Saida;
  for (char C : Texto) {
    switch (C) {
    case '\\':
      Saida += "\\\\";
      break;
    case '\n':
      Saida += "\\n";
      break;
    case '\t':
      Saida += "\\t";
      break;
    case '\r':
      Saida += "\\r";
      break;
    default:
      Saida += C;
    }
  }
  return Saida;
}

// One argument of the Exec key: quoted, with the reserved characters escaped, and
// '%' doubled so that it is not taken for a field code.
std::string ArgumentoExec(const std::string &Argumento) {
  std::string Saida = "\"";
  for (char C : Argumento) {
    if (C == '"' || C == '`' || C == '$' || C == '\\')
      Saida += '\\';
    if (C == '%')
      Saida += '%';
    Saida += C;
  }
  return Saida + "\"";
}

std::string PastaDe(const std::string &Caminho) {
  const std::size_t Barra = Caminho.rfind('/');
  return Barra == std::string::npos ? std::string("./") : Caminho.substr(0, Barra + 1);
}

// "…/Balcão.lnk" gives "Balcão".
std::string NomeBase(const std::string &Caminho) {
  std::string Nome = Caminho.substr(Caminho.rfind('/') + 1);
  const std::size_t Ponto = Nome.rfind('.');
  return Ponto == std::string::npos || Ponto == 0 ? Nome : Nome.substr(0, Ponto);
}

std::string EntradaDesktop(const TDefinicaoAtalho &Definicao, const std::string &Icone) {
  std::string Texto = "[Desktop Entry]\n";
  Texto += "Type=Application\n";
  Texto += "Version=1.0\n";
  const std::string Nome = NomeBase(Definicao.Destination);
  Texto += "Name=" + EscaparValor(Nome) + "\n";
  // A description equal to the name would only repeat it (the validators warn).
  if (!Definicao.Description.empty() && Definicao.Description != Nome)
    Texto += "Comment=" + EscaparValor(Definicao.Description) + "\n";
  // The string escapes apply to the whole value after the quoting of the argument.
  Texto += "Exec=" + EscaparValor("wine " + ArgumentoExec(Definicao.Target)) + "\n";
  Texto += "Path=" + EscaparValor(Definicao.WorkingDir) + "\n";
  Texto += "Icon=" + EscaparValor(Icone) + "\n";
  Texto += "Terminal=false\n";
  return Texto;
}

// The Windows Internet shortcut's counterpart on a freedesktop desktop.
std::string EntradaLink(const TDefinicaoAtalhoInternet &Definicao) {
  std::string Texto = "[Desktop Entry]\n";
  Texto += "Type=Link\n";
  Texto += "Version=1.0\n";
  Texto += "Name=" + EscaparValor(NomeBase(Definicao.Destination)) + "\n";
  Texto += "URL=" + EscaparValor(Definicao.Url) + "\n";
  Texto += "Icon=" + EscaparValor(IconeDeLink) + "\n";
  return Texto;
}

// Puts Conteudo in Pasta/Nome at once (an earlier file is replaced), with Modo. The
// desktop folder is the user's word (their user-dirs.dirs, the tag their own process
// wrote): for another user it is written with that user's rights alone, so it lands
// only where they could have put it themselves, and is theirs. Otherwise the safe
// writer, which never follows a link someone else planted there.
bool GravarParaOUsuario(const std::string &Pasta, const std::string &Nome, const std::string &Conteudo,
                        std::uint32_t Modo) {
  if (AgindoPorOutroUsuario())
    return GravarComo(&UsuarioDesktopAtual(), Pasta, Nome, Conteudo, Modo) == 0;
  TDonoArquivo Dono;
  Dono.Modo = Modo;
  try {
    TPastaSegura::Abrir(Pasta).Gravar(Nome, Conteudo, Dono);
    return true;
  } catch (const EArquivo &) {
    return false;
  }
}

const TUsuarioDesktop *ComoQuem() { return AgindoPorOutroUsuario() ? &UsuarioDesktopAtual() : nullptr; }

// Gives one entry of a folder (already open as Dir) to the desktop user. Links are
// left alone and never followed; a file with a second name somewhere else is not
// ours to give away. Folders are walked down to Profundidade levels.
bool EntregarEntrada(int Dir, const char *Nome, bool Privado, int Profundidade);

bool EntregarDescritor(int Fd, const struct stat &S, bool Privado) {
  const TUsuarioDesktop &U = UsuarioDesktopAtual();
  if (AgindoPorOutroUsuario() && S.st_uid == 0 && fchown(Fd, U.Uid, U.Gid) != 0)
    return false;
  if (Privado && fchmod(Fd, S_ISDIR(S.st_mode) ? 0700 : 0600) != 0)
    return false;
  return true;
}

bool EntregarPasta(int Fd, bool Privado, int Profundidade) {
  struct stat S {};
  if (fstat(Fd, &S) != 0 || !EntregarDescritor(Fd, S, Privado))
    return false;
  if (Profundidade <= 0)
    return false;
  const std::optional<std::vector<TEntradaListada>> Entradas = ListarDescritor(Fd);
  if (!Entradas)
    return false;
  bool Ok = true;
  for (const TEntradaListada &Entrada : *Entradas)
    Ok = EntregarEntrada(Fd, Entrada.Nome.c_str(), Privado, Profundidade - 1) && Ok;
  return Ok;
}

bool EntregarEntrada(int Dir, const char *Nome, bool Privado, int Profundidade) {
  struct stat S {};
  if (fstatat(Dir, Nome, &S, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT; // gone meanwhile
  if (S_ISLNK(S.st_mode))
    return true;
  if (S_ISDIR(S.st_mode)) {
    const TDescritor Fd(openat(Dir, Nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return Fd && EntregarPasta(Fd.Valor(), Privado, Profundidade);
  }
  if (!S_ISREG(S.st_mode))
    return true;
  const TDescritor Fd(openat(Dir, Nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!Fd)
    return false;
  struct stat Aberto {};
  bool Ok = fstat(Fd.Valor(), &Aberto) == 0 && S_ISREG(Aberto.st_mode);
  if (Ok && Aberto.st_nlink == 1)
    Ok = EntregarDescritor(Fd.Valor(), Aberto, Privado);
  return Ok;
}

// The program's own icon, taken from the .exe (icoutils) as the desktop user (the
// .exe comes from the server: no parser of ours or of icoutils reads it as root),
// saved as <folder of the program>/.icones/<program>.png; "" when there is none. A tool
// that does not answer in time ends the extraction, and is told in SemResposta.
std::string ExtrairIcone(const std::string &Programa, std::optional<TFimDoPrograma> &SemResposta) {
  const std::string Wrestool = FindProgram("wrestool"), Icotool = FindProgram("icotool"),
                    Install = FindProgram("install"), Rm = FindProgram("rm");
  struct stat S {};
  if (Wrestool.empty() || Icotool.empty() || Install.empty() || Rm.empty() ||
      stat(Programa.c_str(), &S) != 0 || !S_ISREG(S.st_mode))
    return {};
  const TUsuarioDesktop &U = UsuarioDesktopAtual();
  const bool PorOutro = AgindoPorOutroUsuario();
  std::string Modelo = "/tmp/kap-icone-XXXXXX";
  if (mkdtemp(Modelo.data()) == nullptr)
    return {};
  const std::string Temporaria = Modelo;
  // Listed through the folder made here: the user may rename it and put a link at its
  // name once it is theirs, and root lists no folder of their choosing.
  const TDescritor Fd(open(Temporaria.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!Fd || (PorOutro && fchown(Fd.Valor(), U.Uid, U.Gid) != 0)) {
    rmdir(Temporaria.c_str());
    return {};
  }
  const char *Path = std::getenv("PATH");
  const std::vector<std::string> Ambiente = {"PATH=" + std::string(Path ? Path : "/usr/bin:/bin"),
                                             "HOME=" + U.Home};
  const TUsuarioDesktop *Como = PorOutro ? &U : nullptr;
  const int Limite = LimiteDoPrograma(30 * 1000);
  // One step of the extraction: true when the tool answered with success.
  const auto Passo = [&](const std::vector<std::string> &Linha, const std::string &Pasta) {
    const TFimDoPrograma Fim = ExecutarEsperando(Linha, Ambiente, Como, Pasta, Limite);
    if (Fim.Esgotado() && !SemResposta)
      SemResposta = Fim;
    return Fim.Saiu(0);
  };
  std::string Icone;
  if (Passo({Wrestool, "-x", "-t", "14", "-o", Temporaria + "/", Programa}, Temporaria)) {
    // The first icon group, then its largest picture.
    std::vector<std::string> Icos;
    for (const TEntradaListada &Entrada :
         ListarDescritor(Fd.Valor()).value_or(std::vector<TEntradaListada>()))
      if (Entrada.Nome.size() > 4 && Entrada.Nome.ends_with(".ico"))
        Icos.push_back(Entrada.Nome);
    std::sort(Icos.begin(), Icos.end());
    if (!Icos.empty() &&
        Passo({Icotool, "-x", "-o", Temporaria + "/", Temporaria + "/" + Icos[0]}, Temporaria)) {
      static const std::regex Tamanho(R"(_(\d+)x(\d+)x(\d+)\.png$)");
      long Maior = -1;
      std::string Escolhido;
      for (const TEntradaListada &Entrada :
           ListarDescritor(Fd.Valor()).value_or(std::vector<TEntradaListada>())) {
        const std::string &Nome = Entrada.Nome;
        std::smatch M;
        if (std::regex_search(Nome, M, Tamanho)) {
          const long Area = std::stol(M[1]) * std::stol(M[2]) * 64 + std::stol(M[3]);
          if (Area > Maior) {
            Maior = Area;
            Escolhido = Nome;
          }
        }
      }
      const std::string Destino = PastaDe(Programa) + ".icones/" + NomeBase(Programa) + ".png";
      if (!Escolhido.empty() &&
          Passo({Install, "-D", "-m", "0644", "--", Temporaria + "/" + Escolhido, Destino}, Temporaria))
        Icone = Destino;
    }
  }
  Passo({Rm, "-rf", "--", Temporaria}, "/");
  return Icone;
}

// The runtime folder of the user's session, where systemd-logind makes it.
std::string PastaDaSessao(const TUsuarioDesktop &U) { return "/run/user/" + std::to_string(U.Uid); }

// Marks a launcher as trusted, so that desktops that ask before starting a launcher
// (GNOME with its desktop icons) start it at once. The mark lives in the metadata
// store of the user's session, reached through their session bus: without a session
// there is nothing to mark, and gio is never left to start a bus of its own. How gio
// ended when it did not answer in time.
std::optional<TFimDoPrograma> MarcarConfiavel(const std::string &Entrada) {
  const std::string Gio = FindProgram("gio");
  const TUsuarioDesktop &U = UsuarioDesktopAtual();
  const std::vector<std::string> Ambiente = AmbienteDaSessao(U, PastaDaSessao(U));
  const bool ComBarramento = std::any_of(Ambiente.begin(), Ambiente.end(), [](const std::string &V) {
    return V.starts_with("DBUS_SESSION_BUS_ADDRESS=");
  });
  if (Gio.empty() || !ComBarramento)
    return std::nullopt;
  const TFimDoPrograma Fim = ExecutarEsperando({Gio, "set", Entrada, "metadata::trusted", "true"}, Ambiente,
                                               ComoQuem(), "/", LimiteDoPrograma(10 * 1000));
  return Fim.Esgotado() ? std::optional(Fim) : std::nullopt;
}

} // namespace

// A freedesktop entry named like the shortcut, replacing an earlier one at once, made
// executable and given to the desktop user. Wine has no elevation, so RunAsAdmin
// changes nothing.
TAtalhoCriado TPosixPlatform::CreateShortcut(const TDefinicaoAtalho &Definicao) {
  TAtalhoCriado Atalho;
  const std::string Pasta = PastaDe(Definicao.Destination);
  const std::string Nome = NomeBase(Definicao.Destination) + ".desktop";
  std::string Icone = ExtrairIcone(Definicao.Target, Atalho.IconeSemResposta);
  if (Icone.empty())
    Icone = IconeGenerico;
  Atalho.Criado = GravarParaOUsuario(Pasta, Nome, EntradaDesktop(Definicao, Icone), 0755);
  if (Atalho.Criado)
    Atalho.ConfiancaSemResposta = MarcarConfiavel(Pasta + Nome);
  return Atalho;
}

bool TPosixPlatform::CreateInternetShortcut(const TDefinicaoAtalhoInternet &Definicao) {
  return GravarParaOUsuario(PastaDe(Definicao.Destination), NomeBase(Definicao.Destination) + ".desktop",
                            EntradaLink(Definicao), 0644);
}

bool TPosixPlatform::HandOver(const std::string &Path, bool Private) {
  // Deep enough for any package, bounded against a loop of bind mounts.
  constexpr int Profundidade = 64;
  const std::string Pasta =
      PastaDe(Path.size() > 1 && Path.back() == '/' ? Path.substr(0, Path.size() - 1) : Path);
  std::string Nome = Path.substr(Pasta.size());
  if (!Nome.empty() && Nome.back() == '/')
    Nome.pop_back();
  if (Nome.empty())
    return false;
  const TDescritor Dir(open(Pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat S {};
  return Dir && fstatat(Dir.Valor(), Nome.c_str(), &S, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(S.st_mode) &&
         EntregarEntrada(Dir.Valor(), Nome.c_str(), Private, Profundidade);
}

bool TPosixPlatform::DesktopUserMayWrite(const std::string &Folder) {
  return PastaGravavelPor(ComoQuem(), Folder) == 0;
}

// What the desktop's own "open" does: xdg-open hands the address to the user's
// preferred browser. For another user it runs as them, in their session: a browser
// started as root would browse with root's rights and files.
bool TPosixPlatform::OpenUrl(const std::string &Url) {
  if (Url.empty() || Url.front() == '-') // never an option of xdg-open
    return false;
  const std::string Abrir = FindProgram("xdg-open");
  if (Abrir.empty())
    return false;
  if (!AgindoPorOutroUsuario())
    return SpawnDetached({Abrir, Url});
  return AbrirComo(UsuarioDesktopAtual(), Abrir, Url, PastaDaSessao(UsuarioDesktopAtual()));
}

bool AbrirComo(const TUsuarioDesktop &U, const std::string &Abrir, const std::string &Url,
               const std::string &Sessao) {
  return SpawnDetachedComo({Abrir, Url}, AmbienteDaSessao(U, Sessao), U, U.Home);
}

} // namespace Platform
