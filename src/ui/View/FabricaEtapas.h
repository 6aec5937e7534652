// The step views of the wizard, one case per step: which view the window creates when
// it enters a step, and which data it takes from a view when Próximo leaves its step.
// A step whose view is not part of this build gives no view; the window then stays.
#pragma once

#include "Types/Instalador.h"

class TViewEtapa;
class TViewPrincipal;

class TFabricaEtapas {
public:
  TFabricaEtapas() = delete;

  // The view of Etapa (given what the window holds), or nullptr when there is none.
  static TViewEtapa *CriarView(TViewPrincipal &Principal, TEtapaInstalacao Etapa);
  // Takes the data of the view of Etapa into the window as Próximo leaves it.
  static void ColherDados(TViewPrincipal &Principal, TEtapaInstalacao Etapa, TViewEtapa &View);
  // The failure list shown in place of the conclusion.
  static TViewEtapa *CriarErros(TViewPrincipal &Principal);
};
