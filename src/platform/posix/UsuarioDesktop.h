// Whose terminal it is. The wizard runs as root after its pkexec relaunch and kapinst
// is usually started with sudo, yet the terminal belongs to the person at the desktop:
// the installed files are theirs and the Wine work happens in their Wine prefix.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Platform {

struct TUsuarioDesktop {
  uid_t Uid = 0;
  gid_t Gid = 0;
  std::string Nome;          // login name
  std::string Home;          // home folder from the password database
  std::string PrefixoWine;   // their Wine prefix, with a trailing '/'
  std::vector<gid_t> Grupos; // supplementary groups, for running programs as them
};

// What the password database knows of one user.
struct TContaDoSistema {
  uid_t Uid = 0;
  gid_t Gid = 0;
  std::string Nome;
  std::string Home;
};

using TConsultaDeConta = std::function<std::optional<TContaDoSistema>(uid_t)>;

// The desktop user, decided from the environment of this process: the user named by
// PKEXEC_UID (set by pkexec), else by SUDO_UID (set by sudo), else the user running
// the program (RealUid). The first two count only for a process running as root
// (Root): anyone else cannot act for another user, and must not be talked into it.
// A value that is not a number or names no known user is passed over. The Wine prefix
// is WinePrefix when given (the relaunch carries the user's own), else ~/.wine of
// their home. Without any known user: uid RealUid, home "/".
TUsuarioDesktop EscolherUsuarioDesktop(const char *PkexecUid, const char *SudoUid, const char *WinePrefix,
                                       uid_t RealUid, bool Root, const TConsultaDeConta &Consulta);

// The desktop user of this process (decided once, on first use).
const TUsuarioDesktop &UsuarioDesktopAtual();

// True when this process runs as root for another user: what it creates must then be
// handed to that user, and the Wine work run as them.
bool AgindoPorOutroUsuario();

// The environment of a program started for U in their desktop session (their browser,
// gio): their HOME and names, this process's PATH, language and display (the elevated
// relaunch carries the user's display over), and the session's runtime folder Execucao
// (their /run/user/<uid>) with its message bus, each only when it is theirs.
std::vector<std::string> AmbienteDaSessao(const TUsuarioDesktop &U, const std::string &Execucao);

// The desktop folder named in the text of a user's ~/.config/user-dirs.dirs
// (XDG_DESKTOP_DIR="$HOME/Área de trabalho"), with Home put for $HOME; "" when the
// text names none.
std::string PastaDesktopDe(const std::string &UserDirs, const std::string &Home);

} // namespace Platform
