/*
 * Adapts the signal record to the cancellation interface: cancelled once Sinal answers a nonzero
 * signal.
 */
#include "Interrupcao.h"

namespace Platform::Interrupcao {

ICancellation &Cancelamento() {
  class TPorSinal final : public ICancellation {
  public:
    bool IsCancelled() override { return Sinal() != 0; }
  };
  static TPorSinal PorSinal;
  return PorSinal;
}

} // namespace Platform::Interrupcao
