// The installation engine: the four sub-steps of a run (folders, package and
// configuration files, libraries/fonts/log, shortcuts), each reporting its status text
// and failure entries to an observer. One loop runs them (ExecutarTudo): the wizard's
// on a worker task, the command-line installer's on its own thread.
#pragma once

#include "Engine/FalhaBiblioteca.h"
#include "Engine/ObservadorInstalacao.h"
#include "Engine/ParametrosInstalacao.h"
#include "Threading/CancelToken.h"

#include <QString>
#include <QStringList>
#include <optional>

enum class TSubEtapa { CriarDiretorios, CopiarArquivos, RegistrarDLLs, CriarAtalhos, Fim };

// Whether the observer hears the end of a run that was asked to stop: the command line
// does (its progress line is cleared), a front end that is going away does not.
enum class TFimExecucao { Sempre, SalvoParada };

class TInstalacao {
public:
  TInstalacao(const TParametrosInstalacao &Parametros, IObservadorInstalacao &Observador);

  // Runs one sub-step and answers the one that follows, Fim when the run is over. Never
  // raises: a failure becomes a failure entry. It does not call FimExecucao.
  TSubEtapa Executar(TSubEtapa SubEtapa);
  // The whole run on the calling thread, the one loop over the sub-steps: each starts
  // once the one before it ended, until one answers Fim; once the run's token is
  // cancelled, the running sub-step stops at its next check and no other starts. Then
  // the terminal folder is let go, and the observer's FimExecucao ends the run (not
  // after a stop request with Fim SalvoParada); an observer that raises there is not
  // heard. Both front ends run it (TSessaoInstalacao), the wizard's on a worker task
  // (TExecucaoEmTarefas).
  void ExecutarTudo(TFimExecucao Fim = TFimExecucao::Sempre);

  const TParametrosInstalacao &Parametros() const { return FParametros; }
  // The terminal folders made by the folder sub-step, each with a trailing separator.
  const QStringList &Diretorios() const { return FDiretorios; }
  const TErrosInstalacao &Erros() const { return FErros; }
  // True when another run held the terminal folder (one running, or a killed one whose
  // final pass this run could not finish), so this one installed nothing.
  bool PastaOcupada() const { return FPastaOcupada; }
  // The run's token, which every piece of the run asks whether to stop; it also counts
  // as cancelled once a signal asked the process to stop. Cancelling it, from any
  // thread, asks the run to stop as a signal asks a command-line run: the running
  // sub-step stops at its next check and removes its temporary files, and no other
  // sub-step runs.
  const ICancelTokenPtr &Cancelamento() const { return FCancelamento; }
  // True when the run stopped early at the user's request (a signal or the token).
  bool Interrompida() const { return FInterrompida; }
  // What the copy sub-step placed: files moved into the terminal folders by its final
  // pass (what really changed there), bytes downloaded.
  qint64 ArquivosInstalados() const { return FArquivosInstalados; }
  qint64 BytesBaixados() const { return FBytesBaixados; }

  // The sub-steps; each starts with its status text and ends with an empty one.
  TSubEtapa CriarDiretorios();
  TSubEtapa CopiarArquivos();
  TSubEtapa RegistrarDLLs();
  TSubEtapa CriarAtalhos();

  // Parts of the sub-steps.
  void CreateConfFiles();
  void SalvarLog();
  bool CriarAtalhoYoutube();
  void EntregarAoUsuario();

private:
  void SetStatus(const QString &Texto);
  void AdicionarErro(const TerroInstalacao &Erro);
  void CopiarPacote();
  bool PrepararPastasDoSistema();
  bool PacoteTem32Bits() const;
  bool Verificar32Bits();
  std::optional<TFalhaBiblioteca> RegistrarGrFinger(bool Registrar);
  std::optional<TFalhaBiblioteca> RegistrarMidas(bool Registrar);
  bool InstalarFontes();
  template <typename F> void Grupo(F Acao, TerroInstalacao (*Falha)());
  template <typename F> void GrupoBiblioteca(F Acao, TerroInstalacao (*Falha)(const TFalhaBiblioteca &));
  TSubEtapa Interromper();

  TParametrosInstalacao FParametros;
  IObservadorInstalacao &FObservador;
  QStringList FDiretorios;
  TErrosInstalacao FErros;
  // The terminal folder, held (and locked) from the folder sub-step to the end of the run.
  std::optional<Platform::TPastaSegura> FPastaTerminal;
  bool FPastaOcupada = false;
  bool FInterrompida = false;
  bool FPacoteColocado = false; // a final pass placed the package's files
  ICancelTokenPtr FCancelamento;
  qint64 FArquivosInstalados = 0;
  qint64 FBytesBaixados = 0;
};
