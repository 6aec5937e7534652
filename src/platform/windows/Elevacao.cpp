#include "windows/Elevacao.h"

namespace Platform {

TEscritaNoDesktop EscolherEscritaNoDesktop(const TSituacaoElevacao &S) {
  if (!S.Elevado)
    return TEscritaNoDesktop::ComoEstou;
  // An administrator's account acts for the person at the desktop: it may write only
  // into a folder of theirs (their desktop), not wherever the folder named leads.
  if (S.Usuario == TUsuarioDaSessao::Outro)
    return TEscritaNoDesktop::PastaDoUsuarioDaSessao;
  // The same person, elevated: written with their unelevated rights, which the system
  // then checks as for any program of theirs.
  if (S.TokenLigado && S.TokenLigadoAge)
    return TEscritaNoDesktop::PeloTokenLigado;
  if (S.TokenLigado && S.TokenDoShell)
    return TEscritaNoDesktop::PeloTokenDoShell;
  // No elevation split (the prompt is off, or the built-in administrator): the user's
  // own programs run with these rights anyway.
  if (!S.TokenLigado && S.Usuario == TUsuarioDaSessao::Mesmo)
    return TEscritaNoDesktop::ComoEstou;
  return TEscritaNoDesktop::PastaDoProprioUsuario;
}

TAberturaDeEndereco EscolherAbertura(const TSituacaoElevacao &S) {
  if (!S.Elevado)
    return TAberturaDeEndereco::Direta;
  return S.ShellPresente ? TAberturaDeEndereco::PeloShell : TAberturaDeEndereco::Nenhuma;
}

std::string DescritorPrivado(const std::string &SidProprio, const std::string &SidDaSessao) {
  std::string Sddl = "D:P(A;;FA;;;SY)(A;;FA;;;BA)";
  for (const std::string *Sid : {&SidProprio, &SidDaSessao})
    if (!Sid->empty() && (Sid == &SidProprio || *Sid != SidProprio))
      Sddl += "(A;;FA;;;" + *Sid + ")";
  return Sddl;
}

} // namespace Platform
