// What went wrong with one library of the DLL sub-step, with what its failure entry
// names: the file, the system folder and the regsvr32 of the library's architecture,
// and the real cause.
#pragma once

#include "Platform.h"

#include <QString>

struct TFalhaBiblioteca {
  enum class TCausa {
    NaoEncontrada,     // the file is not where the package puts it (nor in a system folder)
    NaoEBiblioteca,    // not a Windows library (no PE header)
    SemPastaDeSistema, // no program of this system loads a library of its architecture
    CopiaFalhou,       // it could not be copied into its system folder
    Registro,          // regsvr32 did not register it (Registrador says how it ended)
    Inesperada,        // anything else (Mensagem says what)
  };
  TCausa Causa = TCausa::Inesperada;
  QString Arquivo; // the library's file, full path
  Platform::TDestinoBiblioteca Destino;
  Platform::TFimDoPrograma Registrador;
  QString Mensagem;

  static TFalhaBiblioteca De(TCausa Causa, const QString &Arquivo,
                             const Platform::TDestinoBiblioteca &Destino = {},
                             const Platform::TFimDoPrograma &Registrador = {}) {
    TFalhaBiblioteca F;
    F.Causa = Causa;
    F.Arquivo = Arquivo;
    F.Destino = Destino;
    F.Registrador = Registrador;
    return F;
  }
  // The same for a regsvr32 that answered Resultado.
  static TFalhaBiblioteca De(TCausa Causa, const QString &Arquivo,
                             const Platform::TDestinoBiblioteca &Destino,
                             Platform::TResultadoRegistro Resultado) {
    return De(Causa, Arquivo, Destino, Platform::FimDoRegsvr32(Resultado));
  }
};
