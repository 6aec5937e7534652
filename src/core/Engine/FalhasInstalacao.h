// The failure entries an installation run records, with their texts.
#pragma once

#include "Engine/FalhaBiblioteca.h"
#include "Engine/NomesPacote.h"
#include "Types/Instalador.h"

#include <QString>

class TFalhasInstalacao {
public:
  TFalhasInstalacao() = delete;

  // "Motivo: " and the message with every CR LF turned into one blank.
  static QString Motivo(const QString &Mensagem);

  static TerroInstalacao CriarDiretorio(const QString &Mensagem);
  static TerroInstalacao CopiarArquivos(const QString &Mensagem);
  static TerroInstalacao RestaurarArquivo(const QString &NomeArquivo, const QString &Mensagem);
  static TerroInstalacao ExtrairArquivo(const QString &NomeArquivo, const QString &Mensagem);
  static TerroInstalacao ItemRecusado(const QString &NomeArquivo, const QString &Item);
  // An entry of an archive, or a file of the package, named like what the run writes itself.
  static TerroInstalacao ItemReservado(const QString &NomeArquivo, const QString &Item);
  static TerroInstalacao ArquivoReservado(const QString &NomeArquivo);
  // An entry of an archive, or a file of the package, whose name Windows cannot hold
  // (Motivo: TNomesPacote::ProblemaNoWindows), or that Windows takes for one that came
  // before it (Admissao: Repetido); the first one stays.
  static TerroInstalacao ItemInvalido(const QString &NomeArquivo, const QString &Item, const QString &Motivo);
  static TerroInstalacao ItemRepetido(const QString &NomeArquivo, const QString &Item,
                                      const TNomesPacote::TAdmissao &Admissao);
  static TerroInstalacao ArquivoInvalido(const QString &NomeArquivo, const QString &Motivo);
  static TerroInstalacao ArquivoRepetido(const QString &NomeArquivo, const TNomesPacote::TAdmissao &Admissao);
  // A file of the package whose name ends in ".upd": the updater's, never installed.
  static TerroInstalacao ArquivoDeControle(const QString &NomeArquivo);
  // The final pass could not place the package; the folder was put back as it was.
  static TerroInstalacao ColocarArquivos(const QString &Dir, const QString &Mensagem);
  // What a run did with the final pass that a killed run left: finished, or undone.
  static TerroInstalacao PassagemRetomada(const QString &Dir, bool Concluida, qint64 Arquivos);
  static TerroInstalacao PassagemNaoRetomada(const QString &Dir, const QString &Mensagem);
  // The staging folder Temp keeps the journal of a killed pass (Visto), or may keep one
  // (this run cannot look into it), but it is not this run's to trust (another user's,
  // or others may change it): kept, and who can finish the pass.
  static TerroInstalacao PassagemDeOutroUsuario(const QString &Dir, const QString &Temp, bool Visto);
  // Before the download: the package's files as stored (Necessario bytes) do not fit in
  // the Livre bytes of the terminal folder's disk.
  static TerroInstalacao EspacoInsuficiente(const QString &Dir, qint64 Necessario, qint64 Livre);
  // The package could not be prepared whole for lack of space (Armazenado: its files as
  // stored; Livre: the room there was); nothing of it was placed.
  static TerroInstalacao PacoteNaoCoube(const QString &Dir, qint64 Armazenado, qint64 Livre);
  // An entry of an archive, or a file or folder of the package (Pasta: refused with all
  // it holds), whose path in the terminal folder (Comprimento characters) the terminal's
  // Windows programs could not open.
  static TerroInstalacao ItemLongo(const QString &NomeArquivo, const QString &Item, qint64 Comprimento);
  static TerroInstalacao CaminhoLongo(const QString &Item, qint64 Comprimento, bool Pasta);
  static TerroInstalacao CopiarArquivo(const QString &NomeArquivo, const QString &Mensagem = QString());
  static TerroInstalacao GravarArquivo(const QString &NomeArquivo, const QString &Mensagem);
  static TerroInstalacao SemPacote();
  static TerroInstalacao VersaoMantida(const QString &Dir);
  static TerroInstalacao PastaOcupada(const QString &Dir);
  // PacoteColocado: the interruption came after the package's files were in place.
  static TerroInstalacao Interrompida(bool PacoteColocado = false);
  static TerroInstalacao ConfigurarTerminal(const QString &Mensagem);
  // The fingerprint library (grFingerX.dll) and midas.dll, each with its real cause.
  static TerroInstalacao GrFinger(const TFalhaBiblioteca &Falha);
  static TerroInstalacao Midas(const TFalhaBiblioteca &Falha);
  // The package's 32-bit programs cannot run here, or Wine could not be asked (Sonda:
  // how the probe ended): nothing was registered.
  static TerroInstalacao SemExecucao32Bits(Platform::TExecucao32Bits Execucao,
                                           const Platform::TFimDoPrograma &Sonda = {});
  // The program that makes the user's Wine ready did not answer (Fim): nothing was registered.
  static TerroInstalacao PrepararWine(const Platform::TFimDoPrograma &Fim);
  // A shortcut made without its program's icon, or without the desktop's trust mark,
  // because the helper program (Fim) did not answer.
  static TerroInstalacao IconeDoAtalho(const QString &NomeAtalho, const Platform::TFimDoPrograma &Fim);
  static TerroInstalacao ConfiancaDoAtalho(const QString &NomeAtalho, const Platform::TFimDoPrograma &Fim);
  // The terminal was configured and registered without a network adapter's address.
  static TerroInstalacao SemAdaptadorDeRede();
  static TerroInstalacao FonteOrator();
  static TerroInstalacao DicaTolv();
  static TerroInstalacao SalvarLog(const QString &Mensagem);
  static TerroInstalacao CriarAtalho(const QString &NomeAtalho);
  static TerroInstalacao AreaDeTrabalho(const QString &Pasta);
  static TerroInstalacao Inesperada(const QString &Mensagem);
};
