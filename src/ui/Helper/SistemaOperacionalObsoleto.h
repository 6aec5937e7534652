// Refuses the Windows versions too old for the installer, with a warning form.
#pragma once

#include <QString>

class TSistemaOperacionalObsoletoHelper {
public:
  TSistemaOperacionalObsoletoHelper() = delete;

  // True when the installer may run on this system; shows the warning otherwise.
  static bool VerificarSistemaOperacional();
  // Shows the warning for the named system and returns the form's answer (false).
  static bool ExibirSistemaOperacionalObsoleto(const QString &SistemaOperacional);
};
