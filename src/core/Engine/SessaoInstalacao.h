// One installation as both front ends drive it: what has been chosen so far (the store
// database with the credentials that work on it, the identified person, the terminal
// kinds, the installation root, the desktop folder) and the moves of the flow that lead
// to a run: choose the server (Conectar, ListarBancos, EscolherBanco, ValidarServidor),
// identify the person (Identificar), plan (Planejar) and run (Executar, Iniciar).
// "kapinst instalar" makes the moves in order; each step of the wizard makes one, and
// the wizard's model (TAssistente) keeps the session between its steps.
//
// Threads: a move that asks a server is static or const, takes what it needs by value
// (the session itself is a small value: a worker gets a copy), never raises and answers
// a value (TResultadoSessao, TConexaoServidor). It runs on a worker: the wizard waits for
// it through TEspera, and the blocking calls beneath refuse the window's thread
// (Threading/ThreadDaJanela.h). The setters only keep what a move found, on the
// caller's thread.
#pragma once

#include "Engine/ConexaoServidor.h"
#include "Engine/Identificacao.h"
#include "Engine/LocalInstalacao.h"
#include "Engine/ObservadorInstalacao.h"
#include "Engine/PlanoInstalacao.h"
#include "Engine/ResultadoSessao.h"
#include "Types/EnderecoServidor.h"
#include "Types/Instalador.h"
#include "Types/Servidores.h"
#include "Types/Usuario.h"

#include <QString>
#include <memory>
#include <optional>

class TExecucaoEmTarefas;
class TInstalacao;

class TSessaoInstalacao {
public:
  // The server: connects to "atualizador" at Endereco with the default credentials
  // (those of TConfiguracao).
  static TConexaoServidor Conectar(const TEnderecoServidor &Endereco);
  // The store databases at Endereco with the credentials that worked, sorted by address
  // and name; each record's IP is the address as the user gave it.
  static TResultadoSessao<TServidores> ListarBancos(const TEnderecoServidor &Endereco, const QString &Usuario,
                                                    const QString &Senha);
  // The database named Nome (without regard to case) among Bancos, found at Endereco;
  // refused when it is not one of them.
  static TResultadoSessao<TServidor> EscolherBanco(const TServidores &Bancos, const QString &Nome,
                                                   const TEnderecoServidor &Endereco);
  // Whether Servidor can take an installation: a package released, the database's
  // structure usable. Refused (a warning) with the reason of ServerService::MotivoInvalido.
  static TResultadoSessao<TServidor> ValidarServidor(const TServidor &Servidor);
  void DefinirServidor(const TServidor &Servidor) { FServidor = Servidor; }
  const TServidor &Servidor() const { return FServidor; }

  // The person, on the chosen server: a user code and password against the store's user
  // table, or the password of the day of the branch's tax number and the server's date.
  // Refused (information) with AutenticacaoService's messages: no code, a wrong code or
  // password, a wrong password of the day. A refusal still carries the tax number and
  // date found. The password is never kept.
  TResultadoSessao<TIdentificado> Identificar(const TIdentificacao &Identificacao) const;
  void DefinirUsuario(const TUsuario &Usuario) { FUsuario = Usuario; }
  const TUsuario &Usuario() const { return FUsuario; }

  // The options.
  void DefinirAtalhos(const TAtalhos &Atalhos) { FAtalhos = Atalhos; }
  const TAtalhos &Atalhos() const { return FAtalhos; }
  void DefinirLocal(const TLocalInstalacao &Local) { FLocal = Local; }
  const TLocalInstalacao &Local() const { return FLocal; }
  // The folder that receives the shortcuts: the one given (the command line's), else the
  // user's desktop (TParametrosInstalacao::PastaDesktop).
  void DefinirDesktop(const std::optional<QString> &Desktop) { FDesktop = Desktop; }

  // What the run needs from the choices: the one place it is put together.
  TParametrosInstalacao Parametros() const;
  // The plan: the parameters and the package the server would hand over, read without
  // changing anything. Refused (a warning, ServerService::MensagemSemPacote) when no
  // package is released; on a refusal or an error the plan still holds the parameters.
  TResultadoSessao<TPlanoInstalacao> Planejar() const;

  // The run of Plano on the calling thread, to its end (kapinst), its observer told as it
  // goes; the engine's one loop over the sub-steps (TInstalacao::ExecutarTudo). Answers
  // the run, for what it did.
  static std::unique_ptr<TInstalacao> Executar(const TPlanoInstalacao &Plano,
                                               IObservadorInstalacao &Observador);
  // The same run on a worker task (the wizard's run step), started at once.
  static std::shared_ptr<TExecucaoEmTarefas> Iniciar(const TPlanoInstalacao &Plano,
                                                     std::shared_ptr<IObservadorInstalacao> Observador);

  bool operator==(const TSessaoInstalacao &) const = default;

private:
  TServidor FServidor;
  TUsuario FUsuario;
  TAtalhos FAtalhos;
  TLocalInstalacao FLocal;
  std::optional<QString> FDesktop;
};
