#include "View/Componentes/PassosRoda.h"

#include <QWheelEvent>

namespace {
constexpr int AnguloPasso = 120;
}

int TPassosRoda::Passos(const QWheelEvent &Event) { return Passos(Event.angleDelta().y()); }

int TPassosRoda::Passos(int AnguloY) {
  if ((AnguloY > 0 && FResto < 0) || (AnguloY < 0 && FResto > 0))
    FResto = 0; // the direction changed: what was kept no longer counts
  FResto += AnguloY;
  const int Resultado = FResto / AnguloPasso;
  FResto -= Resultado * AnguloPasso;
  return Resultado;
}
