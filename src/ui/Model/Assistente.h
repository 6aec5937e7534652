// What the wizard carries from step to step and how it walks its steps: the step being
// shown, Próximo, Anterior and the rewinds, the footer each step shows, what was typed,
// and the installation session (TSessaoInstalacao) that keeps what the steps chose. It
// knows no widget: the window shows the view of Etapa(), hands this object what the view
// answers, and asks it where to go.
#pragma once

#include "Engine/SessaoInstalacao.h"

#include <QObject>
#include <optional>

// What a step view hands over when Próximo leaves it. A view fills what it has; the
// wizard takes only the fields of the step being left.
struct TDadosEtapa {
  std::optional<TModoInstalacao> Modo;   // initial step
  std::optional<TServidor> Servidor;     // server step
  std::optional<qint32> TipoUsuario;     // user-type step
  std::optional<TUsuario> Usuario;       // authentication step
  std::optional<TAtalhos> Atalhos;       // options step
  std::optional<TLocalInstalacao> Local; // options step
  // What was typed, kept however the step is left (TEntradasDigitadas).
  std::optional<QString> HostDigitado;   // manual server step
  std::optional<QString> CodigoDigitado; // authentication step
};

// What the user typed in the steps, shown again when a step is entered anew, until the
// user changes it. Never a password.
struct TEntradasDigitadas {
  QString Host;          // the manual server step's server name or address
  QString CodigoUsuario; // the authentication step's user code

  bool operator==(const TEntradasDigitadas &) const = default;
};

// Everything the wizard holds, as one value.
struct TDadosAssistente {
  TEtapaInstalacao Etapa = TEtapaInstalacao::eiInicial;
  TModoInstalacao Modo = TModoInstalacao::miIndefinido;
  qint32 TipoUsuario = 0; // 0 a user of the retail system, 1 the maker's team
  // The server, the person and the options chosen, kept by the steps' Próximo.
  TSessaoInstalacao Sessao;
  TErrosInstalacao Erros;
  TEntradasDigitadas Entradas;

  bool operator==(const TDadosAssistente &) const = default;
};

class TAssistente : public QObject {
  Q_OBJECT
public:
  explicit TAssistente(QObject *Parent = nullptr);

  TEtapaInstalacao Etapa() const { return FDados.Etapa; }
  TModoInstalacao Modo() const { return FDados.Modo; }
  qint32 TipoUsuario() const { return FDados.TipoUsuario; }
  const TSessaoInstalacao &Sessao() const { return FDados.Sessao; }
  const TErrosInstalacao &Erros() const { return FDados.Erros; }
  const TEntradasDigitadas &Entradas() const { return FDados.Entradas; }

  // All of it at once: to undo a move whose step could not be shown, and to place the
  // wizard somewhere (tests).
  const TDadosAssistente &Dados() const { return FDados; }
  void Restaurar(const TDadosAssistente &Dados);

  // Próximo accepted by the view, which was created for EtapaDaView. When that is the
  // step being left, its data is taken from Dados (only the fields of that step);
  // otherwise the view belongs to a later step and this is a rewind: nothing is taken,
  // and a rewind to the start leads to the manual server step. Then the wizard moves
  // on; the conclusion is the last step and stays.
  void Avancar(TEtapaInstalacao EtapaDaView, const TDadosEtapa &Dados);
  // Anterior: one step back (the server step and the conclusion go back to the start).
  // No data is taken and none is lost.
  void Voltar();
  // A step is left, either way: what its view shows as typed or chosen (Dados of the
  // view created for EtapaDaView) is kept for the next time the step is shown. Only
  // the inputs: the user type chosen and what was typed; the step's results are
  // taken by Avancar alone.
  void GuardarEntradas(TEtapaInstalacao EtapaDaView, const TDadosEtapa &Dados);
  // A view leaves its step by going back to Etapa; the next Avancar moves on from
  // there without taking that view's data.
  void RetornarPara(TEtapaInstalacao Etapa);
  // A failure of the installation run, kept for the conclusion.
  void RegistrarFalha(const TerroInstalacao &Erro);

  static TEtapaInstalacao EtapaSeguinte(TEtapaInstalacao Etapa);
  static TEtapaInstalacao EtapaAnterior(TEtapaInstalacao Etapa);

  // The footer of a step.
  static bool LogoVisivel(TEtapaInstalacao Etapa);
  static bool AnteriorVisivel(TEtapaInstalacao Etapa);
  static bool ProximoVisivel(TEtapaInstalacao Etapa);
  // Whether Próximo, once a step is entered by Próximo, follows the new view's
  // CanContinue. The user-type step keeps the state its view gave the button when it
  // was shown (enabled): any choice there is a valid one.
  static bool ProximoSegueView(TEtapaInstalacao Etapa);

signals:
  // The step changed (by Avancar, Voltar or Restaurar); the window shows its view.
  void EtapaAlterada(TEtapaInstalacao Etapa);

private:
  void Colher(const TDadosEtapa &Dados);
  void Entrar(TEtapaInstalacao Etapa);

  TDadosAssistente FDados;
};
