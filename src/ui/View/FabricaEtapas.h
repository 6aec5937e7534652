// The step views of the wizard, one case per step: which view the window creates when
// it enters a step (with what it needs from the earlier steps), and what a view hands
// over when Próximo leaves it. The only place that knows every step view.
#pragma once

#include "Model/Assistente.h"

class TViewEtapa;

class TFabricaEtapas {
public:
  TFabricaEtapas() = delete;

  // The view of the wizard's current step, given what the wizard holds; nullptr when
  // this build has none. What a view needs from the disk is read first, waited for
  // with TEspera.
  static TViewEtapa *CriarView(const TAssistente &Assistente);
  // What View hands over as Próximo leaves its step.
  static TDadosEtapa ColherDados(const TViewEtapa &View);
  // The failure list shown in place of the conclusion.
  static TViewEtapa *CriarErros(const TAssistente &Assistente);
};
