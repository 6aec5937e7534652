// The newest released update package of a server's "atualizador" database and its
// installation into a terminal folder. Everything is prepared in the folder's staging
// folder first (the files rebuilt and checked, the zip archives extracted, the other
// files and version.upd put beside them); only then does one short final pass move the
// lot into place (TPassagemFinal), so that a run that is interrupted, killed or cut off
// from the server never leaves the folder holding part of two versions.
#pragma once

#include "ArquivoSeguro.h"
#include "Engine/ArquivoPacote.h"
#include "Engine/ConexoesPacote.h"
#include "Engine/NomesPacote.h"
#include "Engine/RelatorProgresso.h"
#include "Helper/Caminhos.h"
#include "Interrupcao.h"
#include "Platform.h"
#include "Types/Instalador.h"
#include "Types/Servidores.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TBaixaPartes;
class TPastasTemporarias;
struct TPlanoPassagem;

// What the start of a run found of a killed one in the terminal folder.
struct TRetomadaDaPasta {
  std::optional<TerroInstalacao> Aviso; // what was done, or why nothing could be
  // A killed run's final pass is still pending there (its staging folder kept): this run
  // must not install into the folder.
  bool Pendente = false;
};

class TPacoteAtualizador {
public:
  using TRelatorFalha = std::function<void(const TerroInstalacao &)>;

  // Connects to "atualizador" on the server with its credentials and reads the newest
  // released, undeleted package (none: PacoteId and Versao 0, no file). Raises when the
  // connection or one of the queries fails. Dono: owner and mode of the files installed.
  TPacoteAtualizador(const TServidor &Servidor, TRelatorFalha Relator, Platform::TDonoArquivo Dono = {});
  ~TPacoteAtualizador();

  qint64 PacoteId() const { return FPacoteId; }
  qint64 Versao() const { return FVersao; }
  // Bytes of the package's files as stored (their pieces), read with one query.
  qint64 Tamanho() const { return FTamanho; }
  const QList<TArquivoPacote> &Arquivos() const { return FArquivos; }

  // Where the folder passes report their figures; none by default.
  void SetProgresso(TRelatorProgresso *Progresso) { FProgresso = Progresso; }
  // What the passes ask whether to stop (the run's token); by default the process's stop
  // request by a signal.
  void SetCancelamento(Platform::ICancellation &Cancelamento) { FCancelamento = &Cancelamento; }
  // What the passes so far did: files placed into terminal folders (what really
  // changed there), bytes downloaded.
  qint64 ArquivosInstalados() const { return FArquivosInstalados; }
  qint64 BytesBaixados() const { return FBytesBaixados; }
  // True once a final pass has placed files in a terminal folder.
  bool PacoteColocado() const { return FPacoteColocado; }

  // One folder pass into Dir (with separator). A package whose files as stored do not
  // fit on the folder's disk is not downloaded at all (a failure entry says how much it
  // needs and how much there is). A file that cannot be rebuilt, fails its checksum,
  // cannot be extracted, is refused, has a path the terminal's programs cannot open, or
  // whose place is taken by a folder is reported and left out; a connection lost on the
  // way ends the downloads (reported once) and nothing is placed, and so does a lack of
  // space anywhere in the preparation (the archives take more room once extracted). The
  // rest goes into place in the final pass; version.upd goes with it only when every
  // file of the package is there (else the folder keeps the version it had, and a failure
  // entry says so). The staging folder is removed in every case but one: when it keeps
  // the journal of a pass that could be neither finished nor undone. Raises when it
  // cannot be made (a link where one is expected is refused, never followed), and
  // EOperationCanceled when the run is interrupted before the final pass (the folder as
  // it was).
  void InstalarEm(const QString &Dir);

  // What a killed run left in the terminal folder Terminal (Dir, with separator), dealt
  // with before anything else: the final pass its journal tells of finished, or undone
  // (the failure entry answered says which), its staging folder and the temporary files
  // of the folder removed. The staging folder is trusted when it is the run's own or,
  // for a run as root for the desktop user, that user's (TPastaSegura::
  // PrivadaDaInstalacao); one that is not, but holds a journal, is kept and the pass is
  // Pendente (the entry says how to finish it), as is one whose pass could be neither
  // finished nor undone, or that cannot be looked into. A staging folder that is a link
  // stays (the copy refuses it).
  static TRetomadaDaPasta Retomar(const Platform::TPastaSegura &Terminal, const QString &Dir,
                                  const Platform::TDonoArquivo &Dono);

  // Dir + "UpdateTemp" and its "Unzip" folder, with the platform's separator.
  static QString DirTemp(const QString &Dir);
  static QString DirTempUnzip(const QString &Dir);

private:
  void LerPacote();
  void LerTamanho();
  void Relatar(const TerroInstalacao &Erro);
  bool Baixar(const TPastasTemporarias &Pastas);
  void BaixarArquivo(TBaixaPartes &Baixa, const TPastasTemporarias &Pastas, const TArquivoPacote &Arquivo);
  std::optional<TerroInstalacao> RecusaDoNome(const QString &NomeArquivo);
  void Extrair(const Platform::TPastaSegura &Unzip, const Platform::TPastaSegura &Novo, const QString &Dir);
  qint64 ArquivosAInstalar(const Platform::TPastaSegura &Temp, const Platform::TPastaSegura &Unzip) const;
  void Copiar(const Platform::TPastaSegura &Temp, const Platform::TPastaSegura &Novo);
  void GravarVersao(const TPastasTemporarias &Pastas, const Platform::TPastaSegura &Terminal,
                    TPlanoPassagem &Plano);
  void Colocar(const Platform::TPastaSegura &Terminal, const TPastasTemporarias &Pastas,
               const TPlanoPassagem &Plano, const QString &Dir);

  TConexoesPacote FConexoes;
  TRelatorFalha FRelator;
  Platform::TDonoArquivo FDono;
  TRelatorProgresso FSemProgresso;
  TRelatorProgresso *FProgresso = &FSemProgresso;
  Platform::ICancellation *FCancelamento = &Platform::Interrupcao::Cancelamento();
  qint64 FArquivosInstalados = 0;
  qint64 FBytesBaixados = 0;
  bool FPacoteColocado = false;
  qint64 FPacoteId = 0;
  qint64 FVersao = 0;
  qint64 FTamanho = 0;
  QList<TArquivoPacote> FArquivos;
  // The names of the current folder pass: the stored files' in the staging folder, and
  // what takes a name in the terminal folder (the files to copy first, then the
  // archives' entries).
  TNomesPacote FNomesPreparo;
  TNomesPacote FNomesTerminal;
  int FFalhas = 0; // failures of the current folder pass
};
