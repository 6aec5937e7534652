#include "Model/Assistente.h"

using E = TEtapaInstalacao;

TAssistente::TAssistente(QObject *Parent) : QObject(Parent) {}

void TAssistente::Restaurar(const TDadosAssistente &Dados) {
  const bool Mudou = Dados.Etapa != FDados.Etapa;
  FDados = Dados;
  if (Mudou)
    emit EtapaAlterada(FDados.Etapa);
}

TEtapaInstalacao TAssistente::EtapaSeguinte(TEtapaInstalacao Etapa) {
  return Etapa == E::eiEtapa6_Feedback ? Etapa : TEtapaInstalacao(int(Etapa) + 1);
}

TEtapaInstalacao TAssistente::EtapaAnterior(TEtapaInstalacao Etapa) {
  switch (Etapa) {
  case E::eiInicial:
  case E::eiEtapa1_Servidores:
  case E::eiEtapa6_Feedback:
    return E::eiInicial;
  default:
    return TEtapaInstalacao(int(Etapa) - 1);
  }
}

void TAssistente::Colher(const TDadosEtapa &Dados) {
  switch (FDados.Etapa) {
  case E::eiInicial:
    if (Dados.Modo)
      FDados.Modo = *Dados.Modo;
    break;
  case E::eiEtapa1_Servidores:
    // The view of the server step is the one of the mode; without a mode there is none.
    if (Dados.Servidor &&
        (FDados.Modo == TModoInstalacao::miAutomatico || FDados.Modo == TModoInstalacao::miAvancado))
      FDados.Sessao.DefinirServidor(*Dados.Servidor);
    break;
  case E::eiEtapa2_SelUsuario:
    if (Dados.TipoUsuario)
      FDados.TipoUsuario = *Dados.TipoUsuario;
    break;
  case E::eiEtapa3_Autenticacao:
    if (Dados.Usuario)
      FDados.Sessao.DefinirUsuario(*Dados.Usuario);
    break;
  case E::eiEtapa4_InformacoesAdicionais:
    if (Dados.Local)
      FDados.Sessao.DefinirLocal(*Dados.Local);
    if (Dados.Atalhos)
      FDados.Sessao.DefinirAtalhos(*Dados.Atalhos);
    FDados.Erros.clear(); // every run starts with no failures listed
    break;
  default:
    break;
  }
}

void TAssistente::Entrar(TEtapaInstalacao Etapa) {
  FDados.Etapa = Etapa;
  // The server step starts with no server, so the one picked there is always the one
  // carried on, also after Anterior and a new choice.
  if (Etapa == E::eiEtapa1_Servidores)
    FDados.Sessao.DefinirServidor(TServidor());
  emit EtapaAlterada(Etapa);
}

void TAssistente::Avancar(TEtapaInstalacao EtapaDaView, const TDadosEtapa &Dados) {
  if (FDados.Etapa != E::eiEtapa6_Feedback) {
    if (EtapaDaView == FDados.Etapa)
      Colher(Dados);
    else if (FDados.Etapa == E::eiInicial)
      FDados.Modo = TModoInstalacao::miAvancado; // a rewind to the start leads to the manual step
  }
  Entrar(EtapaSeguinte(FDados.Etapa));
}

void TAssistente::GuardarEntradas(TEtapaInstalacao EtapaDaView, const TDadosEtapa &Dados) {
  if (EtapaDaView != FDados.Etapa)
    return; // a view left over from a rewind speaks for no step shown now
  if (Dados.HostDigitado)
    FDados.Entradas.Host = *Dados.HostDigitado;
  if (Dados.CodigoDigitado)
    FDados.Entradas.CodigoUsuario = *Dados.CodigoDigitado;
  if (Dados.TipoUsuario)
    FDados.TipoUsuario = *Dados.TipoUsuario;
}

void TAssistente::Voltar() { Entrar(EtapaAnterior(FDados.Etapa)); }

void TAssistente::RetornarPara(TEtapaInstalacao Etapa) { FDados.Etapa = Etapa; }

void TAssistente::RegistrarFalha(const TerroInstalacao &Erro) { FDados.Erros.append(Erro); }

bool TAssistente::LogoVisivel(TEtapaInstalacao Etapa) { return Etapa == E::eiInicial; }

bool TAssistente::AnteriorVisivel(TEtapaInstalacao Etapa) {
  return Etapa != E::eiInicial && Etapa != E::eiEtapa6_Feedback;
}

bool TAssistente::ProximoVisivel(TEtapaInstalacao Etapa) { return Etapa != E::eiEtapa6_Feedback; }

bool TAssistente::ProximoSegueView(TEtapaInstalacao Etapa) { return Etapa != E::eiEtapa2_SelUsuario; }
