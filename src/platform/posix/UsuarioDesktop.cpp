/*
 * Decides whose desktop this process serves, and builds what programs started for that person
 * need. EscolherUsuarioDesktop picks the account: as root it tries PKEXEC_UID, then SUDO_UID,
 * falling back to the real uid, with the account lookup passed in as a function.
 * UsuarioDesktopAtual makes that choice once, from the password database, and adds the
 * supplementary groups. PastaDesktopDe reads the desktop folder from user-dirs text,
 * AmbienteDaSessao builds a small environment for that user, and AgindoPorOutroUsuario is true
 * when root acts for an account other than root.
 */
#include "posix/UsuarioDesktop.h"

#include <cerrno>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

// Only plain decimal text is accepted: "1000" gives 1000, while "", "1000x", "-1" (which strtoull
// would wrap) and values above 0xFFFFFFFE give none.
std::optional<uid_t> Numero(const char *Texto) {
  if (Texto == nullptr || *Texto == '\0')
    return std::nullopt;
  char *Fim = nullptr;
  errno = 0;
  const unsigned long long Valor = std::strtoull(Texto, &Fim, 10);
  if (errno != 0 || *Fim != '\0' || Texto[0] == '-' || Valor > 0xFFFFFFFEull)
    return std::nullopt;
  return uid_t(Valor);
}

std::optional<TContaDoSistema> ContaDoBanco(uid_t Uid) {
  passwd Registro{};
  passwd *Achado = nullptr;
  // The record must fit in 16 KiB. Any error, including a buffer too small, or a uid with no entry
  // gives no account.
  std::vector<char> Buffer(16384);
  if (getpwuid_r(Uid, &Registro, Buffer.data(), Buffer.size(), &Achado) != 0 || Achado == nullptr)
    return std::nullopt;
  return TContaDoSistema{Achado->pw_uid, Achado->pw_gid, Achado->pw_name ? Achado->pw_name : "",
                         Achado->pw_dir ? Achado->pw_dir : ""};
}

std::vector<gid_t> GruposDe(const std::string &Nome, gid_t Gid) {
  if (Nome.empty())
    return {Gid};
  // When 64 slots are too few, getgrouplist fails and stores the count it needs; the second call
  // uses that size. A second failure leaves only the primary group.
  int Quantos = 64;
  std::vector<gid_t> Grupos(static_cast<std::size_t>(Quantos));
  if (getgrouplist(Nome.c_str(), Gid, Grupos.data(), &Quantos) < 0) {
    Grupos.resize(std::size_t(Quantos));
    if (getgrouplist(Nome.c_str(), Gid, Grupos.data(), &Quantos) < 0)
      return {Gid};
  }
  Grupos.resize(std::size_t(Quantos));
  return Grupos;
}

} // namespace

TUsuarioDesktop EscolherUsuarioDesktop(const char *PkexecUid, const char *SudoUid, const char *WinePrefix,
                                       uid_t RealUid, bool Root, const TConsultaDeConta &Consulta) {
  std::optional<TContaDoSistema> Conta;
  if (Root) {
    // The first variable that parses and names an existing account wins; a bad PKEXEC_UID falls
    // through to SUDO_UID.
    for (const char *Candidato : {PkexecUid, SudoUid}) {
      if (const auto Uid = Numero(Candidato); Uid && (Conta = Consulta(*Uid)))
        break;
    }
  }
  if (!Conta)
    Conta = Consulta(RealUid);
  TUsuarioDesktop U;
  if (Conta) {
    U.Uid = Conta->Uid;
    U.Gid = Conta->Gid;
    U.Nome = Conta->Nome;
    U.Home = Conta->Home;
  } else {
    // With no account at all, the group number copies the uid, and the name and home stay empty.
    U.Uid = RealUid;
    U.Gid = RealUid;
  }
  if (U.Home.empty())
    U.Home = "/";
  if (WinePrefix != nullptr && *WinePrefix != '\0')
    U.PrefixoWine = WinePrefix;
  else
    U.PrefixoWine = (U.Home.back() == '/' ? U.Home : U.Home + "/") + ".wine";
  if (U.PrefixoWine.back() != '/')
    U.PrefixoWine += '/';
  return U;
}

const TUsuarioDesktop &UsuarioDesktopAtual() {
  // Computed on the first call only, so later changes to the environment variables have no effect.
  static const TUsuarioDesktop Atual = [] {
    TUsuarioDesktop U =
        EscolherUsuarioDesktop(std::getenv("PKEXEC_UID"), std::getenv("SUDO_UID"), std::getenv("WINEPREFIX"),
                               getuid(), geteuid() == 0, ContaDoBanco);
    U.Grupos = GruposDe(U.Nome, U.Gid);
    return U;
  }();
  return Atual;
}

// The desktop folder named in a user-dirs.dirs text (XDG_DESKTOP_DIR="$HOME/Área de
// trabalho"), or "" when there is none.
std::string PastaDesktopDe(const std::string &UserDirs, const std::string &Home) {
  std::istringstream Linhas(UserDirs);
  std::string Linha;
  const std::string Chave = "XDG_DESKTOP_DIR=\"";
  while (std::getline(Linhas, Linha)) {
    // A line must begin exactly with the key, with no leading spaces, and end in a quote. A value
    // neither starting with $HOME nor absolute is skipped, and the next line is tried.
    if (Linha.rfind(Chave, 0) != 0 || Linha.size() < Chave.size() + 1 || Linha.back() != '"')
      continue;
    std::string Valor = Linha.substr(Chave.size(), Linha.size() - Chave.size() - 1);
    // E.g. "$HOME/Desktop" with home "/home/u" gives "/home/u/Desktop".
    if (Valor.rfind("$HOME", 0) == 0)
      Valor = Home + Valor.substr(5);
    else if (Valor.empty() || Valor[0] != '/')
      continue;
    return Valor;
  }
  return {};
}

std::vector<std::string> AmbienteDaSessao(const TUsuarioDesktop &U, const std::string &Execucao) {
  const char *Path = std::getenv("PATH");
  std::vector<std::string> Ambiente = {
      "PATH=" + std::string(Path && *Path ? Path : "/usr/local/bin:/usr/bin:/bin"), "HOME=" + U.Home};
  if (!U.Nome.empty()) {
    Ambiente.push_back("USER=" + U.Nome);
    Ambiente.push_back("LOGNAME=" + U.Nome);
  }
  for (const char *Nome :
       {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY",
        "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "DESKTOP_SESSION"})
    if (const char *Valor = std::getenv(Nome); Valor && *Valor)
      Ambiente.push_back(std::string(Nome) + "=" + Valor);
  // Someone else's folder or socket there would give the user's programs a session
  // that is not theirs.
  const auto DoUsuario = [&](const std::string &Caminho, mode_t Tipo) {
    // lstat does not follow links, so a link to another folder fails the type test.
    struct stat S {};
    return lstat(Caminho.c_str(), &S) == 0 && (S.st_mode & S_IFMT) == Tipo && S.st_uid == U.Uid;
  };
  if (!Execucao.empty() && DoUsuario(Execucao, S_IFDIR)) {
    Ambiente.push_back("XDG_RUNTIME_DIR=" + Execucao);
    // The bus socket is offered only inside a runtime folder that has already passed the same
    // ownership check.
    if (DoUsuario(Execucao + "/bus", S_IFSOCK))
      Ambiente.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + Execucao + "/bus");
  }
  return Ambiente;
}

bool AgindoPorOutroUsuario() { return geteuid() == 0 && UsuarioDesktopAtual().Uid != 0; }

} // namespace Platform
