#include "View/FabricaEtapas.h"

#include "View/ErrosInstalacao.h"
#include "View/Etapa/Conclusao.h"
#include "View/Etapa/Inicial.h"
#include "View/Etapa/ServidoresAutomatico.h"
#include "View/Etapa/ServidoresAvancado.h"
#include "View/Principal.h"

using E = TEtapaInstalacao;

// One case per step. What each view receives when it is created:
//   eiEtapa2_SelUsuario            TViewEtapaSelTipoUsuario(FServidor)
//   eiEtapa3_Autenticacao          TViewEtapaAutenticacao(FServidor, FTipoUsuario)
//   eiEtapa4_InformacoesAdicionais TViewEtapaInfoAdicional(FServidor, FModo)
//   eiEtapa5_Configuracao          TViewEtapaConfiguracao() (reads the window's fields)
TViewEtapa *TFabricaEtapas::CriarView(TViewPrincipal &P, TEtapaInstalacao Etapa) {
  switch (Etapa) {
  case E::eiInicial:
    return new TViewEtapaInicial();
  case E::eiEtapa1_Servidores:
    if (P.FModo == TModoInstalacao::miAutomatico)
      return new TViewEtapaServidoresAutomatico();
    return new TViewEtapaServidoresAvancado();
  case E::eiEtapa6_Feedback:
    return new TViewEtapaConclusao(nullptr, P.FServidor, P.FUsuario, P.FErros, P.FAtalhos);
  default:
    return nullptr; // not part of this build
  }
}

// One case per step. What the window takes when Próximo leaves a step:
//   eiEtapa2_SelUsuario            FTipoUsuario := the index of the chosen kind of user
//   eiEtapa3_Autenticacao          FUsuario := Usuario of the view
//   eiEtapa4_InformacoesAdicionais FAtalhos, FLocal := Atalhos, Local of the view;
//                                  FErros emptied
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
  default:
    break;
  }
}

TViewEtapa *TFabricaEtapas::CriarErros(TViewPrincipal &P) {
  return new TViewErrosInstalacao(nullptr, P.FErros);
}
