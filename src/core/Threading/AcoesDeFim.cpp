/*
 * Runs end actions in order and drops whatever exception any one of them raises.
 */
#include "Threading/AcoesDeFim.h"

void ExecutarAcoesDeFim(const TAcoesDeFim &Acoes) {
  for (const std::function<void()> &Acao : Acoes) {
    try {
      Acao();
    } catch (...) {
    }
  }
}
