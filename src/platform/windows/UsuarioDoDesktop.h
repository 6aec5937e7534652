// The desktop's user as the elevated wizard meets them: the tokens it can act with, the
// folder owners it accepts, the shell that starts programs for them. What to do in each
// situation is decided in Elevacao.h; this asks the system and does it.
#pragma once

#include "Manipulador.h"
#include "windows/Elevacao.h"

#include <functional>
#include <string>

namespace Platform {

// What the system answers for this process and its desktop now.
TSituacaoElevacao LerSituacaoElevacao();

// Writes Bytes at Destino, a file of the desktop folder, as EscolherEscritaNoDesktop
// says: acting as the user's unelevated token, or only into a folder the user owns.
bool GravarNoDesktop(const std::string &Destino, const std::string &Bytes);
// Whether the same rule lets files into the folder Pasta.
bool DesktopAceita(const std::string &Pasta);

// Runs Trabalho while the calling thread acts as Modo says (the linked or the shell's
// token; the other modes act as the process itself). False, without running it, when
// the token cannot be taken.
bool AgirNoDesktop(TEscritaNoDesktop Modo, const std::function<bool()> &Trabalho);

// This process's access token, open for queries; empty when it cannot be opened.
TManipulador TokenDoProcesso();

// DescritorPrivado for this process's user and the session's.
std::string DescritorDoArquivoPrivado();

// Opens Url as EscolherAbertura says: the shell call of this process when it is not
// elevated, else through the desktop's shell, never as administrator.
bool AbrirComoUsuarioDoDesktop(const std::string &Url);

} // namespace Platform
