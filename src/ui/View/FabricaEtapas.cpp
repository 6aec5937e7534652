#include "View/FabricaEtapas.h"

#include "View/ErrosInstalacao.h"
#include "View/Etapa/Autenticacao.h"
#include "View/Etapa/Conclusao.h"
#include "View/Etapa/Configuracao.h"
#include "View/Etapa/InfoAdicional.h"
#include "View/Etapa/Inicial.h"
#include "View/Etapa/SelTipoUsuario.h"
#include "View/Etapa/ServidoresAutomatico.h"
#include "View/Etapa/ServidoresAvancado.h"
#include "View/Principal.h"

using E = TEtapaInstalacao;

TViewEtapa *TFabricaEtapas::CriarView(TViewPrincipal &P, TEtapaInstalacao Etapa) {
  switch (Etapa) {
  case E::eiInicial:
    return new TViewEtapaInicial();
  case E::eiEtapa1_Servidores:
    if (P.FModo == TModoInstalacao::miAutomatico)
      return new TViewEtapaServidoresAutomatico();
    return new TViewEtapaServidoresAvancado();
  case E::eiEtapa2_SelUsuario:
    return new TViewEtapaSelTipoUsuario(nullptr, P.FServidor);
  case E::eiEtapa3_Autenticacao:
    return new TViewEtapaAutenticacao(nullptr, P.FServidor, P.FTipoUsuario);
  case E::eiEtapa4_InformacoesAdicionais:
    return new TViewEtapaInfoAdicional(nullptr, P.FServidor, P.FModo);
  case E::eiEtapa5_Configuracao:
    return new TViewEtapaConfiguracao();
  case E::eiEtapa6_Feedback:
    return new TViewEtapaConclusao(nullptr, P.FServidor, P.FUsuario, P.FErros, P.FAtalhos);
  default:
    return nullptr;
  }
}

void TFabricaEtapas::ColherDados(TViewPrincipal &P, TEtapaInstalacao Etapa, TViewEtapa &View) {
  switch (Etapa) {
  case E::eiInicial:
    P.FModo = static_cast<TViewEtapaInicial &>(View).ModoInstalacao();
    break;
  case E::eiEtapa1_Servidores:
    if (P.FModo == TModoInstalacao::miAutomatico)
      P.FServidor = static_cast<TViewEtapaServidoresAutomatico &>(View).Servidor();
    else if (P.FModo == TModoInstalacao::miAvancado)
      P.FServidor = static_cast<TViewEtapaServidoresAvancado &>(View).Servidor();
    break;
  case E::eiEtapa2_SelUsuario:
    P.FTipoUsuario = static_cast<TViewEtapaSelTipoUsuario &>(View).ItemIndex();
    break;
  case E::eiEtapa3_Autenticacao:
    P.FUsuario = static_cast<TViewEtapaAutenticacao &>(View).Usuario();
    break;
  case E::eiEtapa4_InformacoesAdicionais:
    P.FLocal = static_cast<TViewEtapaInfoAdicional &>(View).GetLocal();
    P.FAtalhos = static_cast<TViewEtapaInfoAdicional &>(View).Atalhos();
    P.FErros.clear();
    break;
  default:
    break;
  }
}

TViewEtapa *TFabricaEtapas::CriarErros(TViewPrincipal &P) {
  return new TViewErrosInstalacao(nullptr, P.FErros);
}
