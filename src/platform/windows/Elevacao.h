// Who the elevated wizard acts as when it touches the desktop. The first process, run by
// the person at the desktop, relaunches the program elevated and passes on its desktop
// folder; the elevated copy must put there only what that person could put there
// themselves, and open links as them, never as administrator. These are the decisions,
// as plain functions of what the system answered (UsuarioDoDesktop.cpp asks it), so
// that every case can be tested, also those Wine cannot show.
#pragma once

#include <string>

namespace Platform {

// The person at the desktop (the user of the session's shell) next to this process's
// user.
enum class TUsuarioDaSessao {
  Desconhecido, // no session user could be learnt (no interactive session)
  Mesmo,        // the elevation kept the user (the usual consent prompt)
  Outro,        // an administrator's credentials were typed: another account runs this
};

struct TSituacaoElevacao {
  bool Elevado = false; // this process runs with an elevated token
  // The elevation split this user's token: TokenLinkedToken gives their unelevated
  // token...
  bool TokenLigado = false;
  // ...and that token can act, not only identify (the system hands an identification
  // token to a process without the TCB privilege; such a token opens nothing).
  bool TokenLigadoAge = false;
  TUsuarioDaSessao Usuario = TUsuarioDaSessao::Desconhecido;
  // The desktop's shell runs as this process's user, unelevated, and its token could
  // be taken.
  bool TokenDoShell = false;
  bool ShellPresente = false; // the desktop has a shell that can start programs
};

enum class TEscritaNoDesktop {
  ComoEstou,              // this process is the user with their own rights
  PeloTokenLigado,        // written while acting as the linked unelevated token
  PeloTokenDoShell,       // written while acting as the shell's (unelevated) token
  PastaDoUsuarioDaSessao, // only into a folder the session's user owns
  PastaDoProprioUsuario,  // only into a folder this process's user owns
};

TEscritaNoDesktop EscolherEscritaNoDesktop(const TSituacaoElevacao &S);

enum class TAberturaDeEndereco {
  Direta,    // this process's own shell call: it is not elevated
  PeloShell, // the desktop's shell starts the browser, with the desktop user's rights
  Nenhuma,   // elevated and no shell to ask: the link is not opened at all
};

TAberturaDeEndereco EscolherAbertura(const TSituacaoElevacao &S);

// The security descriptor (SDDL) of a file that holds a secret: readable by its owner
// alone, in the terms of Windows. Full control for the system, the administrators, the
// user this process runs as and the session's user (SIDs as text; "" when unknown),
// nothing inherited from the folder (whose permissions may let every user read).
std::string DescritorPrivado(const std::string &SidProprio, const std::string &SidDaSessao);

} // namespace Platform
