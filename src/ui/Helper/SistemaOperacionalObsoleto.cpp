/*
 * Reads the running system's version and, only when TSOVersaoHelper deems it obsolete, shows the
 * warning form with a message built from the version's name.
 */
#include "Helper/SistemaOperacionalObsoleto.h"

#include "Dialogos/SistemaOperacionalObsoleto.h"
#include "Helper/SOVersao.h"

bool TSistemaOperacionalObsoletoHelper::VerificarSistemaOperacional() {
  const TSOVersao Versao = TSOVersaoHelper::GetSOVersao();
  // A supported system returns true at once and nothing is shown.
  if (!TSOVersaoHelper::Obsoleto(Versao))
    return true;
  return ExibirSistemaOperacionalObsoleto(TSOVersaoHelper::SOVersaoToString(Versao));
}

bool TSistemaOperacionalObsoletoHelper::ExibirSistemaOperacionalObsoleto(const QString &SistemaOperacional) {
  return TViewSistemaOperacionalObsoleto::Show(nullptr,
                                               TSOVersaoHelper::MontarMensagemObsoleto(SistemaOperacional));
}
