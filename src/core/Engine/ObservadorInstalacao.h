// What the front end sees of an installation run: the status line, each failure entry
// as it is recorded, and the end of the run. The wizard's run step hands these to the
// window; the command-line installer prints them.
#pragma once

#include "Types/Instalador.h"

#include <QString>

class IObservadorInstalacao {
public:
  virtual ~IObservadorInstalacao() = default;
  // The current sub-step's text; "" when a sub-step ends.
  virtual void SetStatus(const QString &Texto) = 0;
  virtual void AdicionarErro(const TerroInstalacao &Erro) = 0;
  // The last call of a run, whatever happened in it.
  virtual void FimExecucao() = 0;
};
