// What the front end sees of an installation run: the status line, the copy's figures,
// each failure entry as it is recorded, and the end of the run. The wizard's run step hands these to the
// window; the command-line installer prints them.
#pragma once

#include "Engine/ProgressoInstalacao.h"
#include "Types/Instalador.h"

#include <QString>

class IObservadorInstalacao {
public:
  virtual ~IObservadorInstalacao() = default;
  // The current sub-step's text; "" when a sub-step ends.
  virtual void SetStatus(const QString &Texto) = 0;
  // The copy sub-step's figures, a few times a second at most; Fase Nenhuma when the
  // figures end. Called on the run's thread: a front end must not make it wait long.
  virtual void Progresso(const TProgressoInstalacao &) {}
  virtual void AdicionarErro(const TerroInstalacao &Erro) = 0;
  // The last call of a run, whatever happened in it.
  virtual void FimExecucao() = 0;
};
