// The installation engine: the four sub-steps of a run (folders, package and
// configuration files, libraries/fonts/log, shortcuts), each reporting its status text
// and failure entries to an observer. The wizard runs the sub-steps on worker tasks,
// the command-line installer one after the other on its own thread; both through
// Executar, so every sub-step exists once.
#pragma once

#include "Engine/FalhaBiblioteca.h"
#include "Engine/ObservadorInstalacao.h"
#include "Engine/ParametrosInstalacao.h"
#include "Threading/CancelToken.h"

#include <QString>
#include <QStringList>
#include <optional>

enum class TSubEtapa { CriarDiretorios, CopiarArquivos, RegistrarDLLs, CriarAtalhos, Fim };

class TInstalacao {
public:
  TInstalacao(const TParametrosInstalacao &Parametros, IObservadorInstalacao &Observador);

  // Runs one sub-step and answers the one that follows, Fim when the run is over. Never
  // raises: a failure becomes a failure entry. It does not call FimExecucao.
  TSubEtapa Executar(TSubEtapa SubEtapa);
  // The whole run on the calling thread, ending with the observer's FimExecucao.
  void ExecutarTudo();

  const TParametrosInstalacao &Parametros() const { return FParametros; }
  // The terminal folders made by the folder sub-step, each with a trailing separator.
  const QStringList &Diretorios() const { return FDiretorios; }
  const TErrosInstalacao &Erros() const { return FErros; }
  // True when another run held the terminal folder (one running, or a killed one whose
  // final pass this run could not finish), so this one installed nothing.
  bool PastaOcupada() const { return FPastaOcupada; }
  // Lets the terminal folder go (a run that ends does it itself).
  void LiberarPasta() { FPastaTerminal.reset(); }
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
