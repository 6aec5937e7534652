// How a program that the installation started and waited for came to its end. Every
// wait on such a program (Wine, regsvr32, the 32-bit probe, the icon tools) has a time
// limit; one that runs out stops the program, and the run names the program and the
// time in a failure entry instead of waiting on. Each side's process runner answers
// this, so that the run tells "it answered", "it never started", "it could not become
// the desktop user", "it did not answer in time" and "it was killed" apart.
// C++ standard library only, like Platform.h.
#pragma once

#include <string>
#include <utility>

namespace Platform {

struct TFimDoPrograma {
  enum class TComo {
    Terminou,     // it ended by itself: Valor is its exit status
    NaoIniciado,  // it could not be started (Valor: the system's error number)
    SemUsuario,   // it could not take the desktop user's rights, and was not started
    SemResposta,  // it had not ended after LimiteMs and was stopped
    Interrompido, // something else ended it (Valor: the signal, or the exit status Windows gave)
  };
  TComo Como = TComo::Terminou;
  int Valor = 0;
  std::string Programa; // its name as the person reading the entry knows it: "wineboot"
  int LimiteMs = 0;     // the time it was given

  bool Saiu(int Status) const { return Como == TComo::Terminou && Valor == Status; }
  bool Esgotado() const { return Como == TComo::SemResposta; }

  static TFimDoPrograma De(TComo Como, int Valor, std::string Programa, int LimiteMs) {
    return {Como, Valor, std::move(Programa), LimiteMs};
  }
};

// The time limit of a wait on a program: PadraoMs, or less when KAP_LIMITE_PROGRAMAS
// (seconds, above 0) says so; the tests shorten every such wait with it.
int LimiteDoPrograma(int PadraoMs);

} // namespace Platform
