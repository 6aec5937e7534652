/*
 * Maps the wizard's current step to a new view and reads back what each view hands over. CriarView
 * switches on A.Etapa() and passes each view the mode, session data, user type or earlier entries
 * it needs. ColherDados tries the known view classes with qobject_cast and fills only the fields
 * of the first class that matches.
 */
#include "View/FabricaEtapas.h"

#include "Helper/Espera.h"
#include "View/ErrosInstalacao.h"
#include "View/Etapa/Autenticacao.h"
#include "View/Etapa/Conclusao.h"
#include "View/Etapa/Configuracao.h"
#include "View/Etapa/InfoAdicional.h"
#include "View/Etapa/Inicial.h"
#include "View/Etapa/SelTipoUsuario.h"
#include "View/Etapa/ServidoresAutomatico.h"
#include "View/Etapa/ServidoresAvancado.h"

using E = TEtapaInstalacao;

TViewEtapa *TFabricaEtapas::CriarView(const TAssistente &A) {
  switch (A.Etapa()) {
  case E::eiInicial:
    return new TViewEtapaInicial(nullptr, A.Modo());
  case E::eiEtapa1_Servidores:
    // Step 1 has two views: the automatic search, or the manual one, which shows the host typed at
    // an earlier visit again.
    if (A.Modo() == TModoInstalacao::miAutomatico)
      return new TViewEtapaServidoresAutomatico();
    return new TViewEtapaServidoresAvancado(nullptr, A.Entradas().Host);
  case E::eiEtapa2_SelUsuario:
    return new TViewEtapaSelTipoUsuario(nullptr, A.Sessao().Servidor(), A.TipoUsuario());
  case E::eiEtapa3_Autenticacao:
    return new TViewEtapaAutenticacao(nullptr, A.Sessao(), A.TipoUsuario(), A.Entradas().CodigoUsuario);
  case E::eiEtapa4_InformacoesAdicionais:
    // The drives are asked on the worker pool: a drive that does not answer must not
    // freeze the window.
    return new TViewEtapaInfoAdicional(nullptr, A.Sessao().Servidor(), A.Modo(), A.Sessao().Local(),
                                       TEspera::Executar([] { return TLocalInstalacao::Drives(); }));
  case E::eiEtapa5_Configuracao:
    // The configuration view receives the whole session rather than single values from it.
    return new TViewEtapaConfiguracao(nullptr, A.Sessao());
  case E::eiEtapa6_Feedback:
    return new TViewEtapaConclusao(nullptr, A.Sessao().Servidor(), A.Sessao().Usuario(), A.Erros(),
                                   A.Sessao().Atalhos(), A.TipoUsuario());
  default:
    // A step with no case here gives nullptr.
    return nullptr;
  }
}

TDadosEtapa TFabricaEtapas::ColherDados(const TViewEtapa &View) {
  TDadosEtapa Dados;
  // The casts are tried in order and the first match wins. A view that matches none, such as the
  // configuration or conclusion view, gives a default TDadosEtapa.
  if (const auto *Inicial = qobject_cast<const TViewEtapaInicial *>(&View)) {
    Dados.Modo = Inicial->ModoInstalacao();
  } else if (const auto *Automatico = qobject_cast<const TViewEtapaServidoresAutomatico *>(&View)) {
    Dados.Servidor = Automatico->Servidor();
  } else if (const auto *Avancado = qobject_cast<const TViewEtapaServidoresAvancado *>(&View)) {
    Dados.Servidor = Avancado->Servidor();
    // Both the chosen server and the raw host text are handed over.
    Dados.HostDigitado = Avancado->EditHost->text();
  } else if (const auto *TipoUsuario = qobject_cast<const TViewEtapaSelTipoUsuario *>(&View)) {
    Dados.TipoUsuario = TipoUsuario->ItemIndex();
  } else if (const auto *Autenticacao = qobject_cast<const TViewEtapaAutenticacao *>(&View)) {
    Dados.Usuario = Autenticacao->Usuario();
    // The typed code is collected only when TipoUsuario() is 0.
    if (Autenticacao->TipoUsuario() == 0)
      Dados.CodigoDigitado = Autenticacao->EditUsuario->text();
  } else if (const auto *InfoAdicional = qobject_cast<const TViewEtapaInfoAdicional *>(&View)) {
    Dados.Local = InfoAdicional->Local();
    Dados.Atalhos = InfoAdicional->Atalhos();
  }
  return Dados;
}

TViewEtapa *TFabricaEtapas::CriarErros(const TAssistente &A) {
  return new TViewErrosInstalacao(nullptr, A.Erros());
}
