// The moment the terminal folder changes. The files of a package are first prepared
// whole in the run's staging folder (rebuilt, checked, extracted); then this pass moves
// them into place, one rename each, keeping what each one replaces beside them until the
// end. A folder goes whole when the terminal lacks it, and also when the terminal's
// folder holds nothing but what the package puts there (its old copy is set aside
// whole): an update of a folder of data files is two renames, not two per file. A
// journal written before the first move lets a run killed in the middle of the pass be
// finished, or undone, by the next one: the folder is never left holding part of one
// version and part of another. Files of the terminal folder that the package does not
// hold are never touched.
//
// The staging folder (UpdateTemp of the terminal folder) holds:
//   Novo/            the package's files, laid out as they go into the terminal folder
//   Antigo/          during the pass, what they replaced, in the same layout
//   passagem.diario  during the pass, the list of what it moves
#pragma once

#include "ArquivoSeguro.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

struct TItemPassagem {
  QString Caminho;        // below the folder, '/' between the parts
  bool Pasta = false;     // a folder, moved whole
  qint64 Arquivos = 1;    // the files it holds
  bool Substitui = false; // a folder that takes the place of the terminal's (set aside whole)

  bool operator==(const TItemPassagem &) const = default;
};

struct TPlanoPassagem {
  QList<TItemPassagem> Itens;
  // Entries of the package whose place in the terminal folder holds something of another
  // kind (a folder where a file goes, a file or a link where a folder goes): left out.
  // Each is "path" and the reason.
  QList<std::pair<QString, QString>> Conflitos;
};

// What a run did with the pass that a killed run left.
struct TRetomada {
  bool Concluida = true; // false: it could not be finished and was undone
  qint64 Arquivos = 0;   // the files it moved (placed, or put back)
};

class TPassagemFinal {
public:
  TPassagemFinal() = delete;

  static inline const std::string NomeNovo = "Novo";
  static inline const std::string NomeAntigo = "Antigo";
  static inline const std::string NomeDiario = "passagem.diario";

  // What the pass of Novo into Terminal is, in the order of the names.
  static TPlanoPassagem Planejar(const Platform::TPastaSegura &Novo, const Platform::TPastaSegura &Terminal);

  // The pass of Itens from Temp's Novo into Terminal. The journal is written and the disk
  // flushed first (the one flush of the installation: the journal and what was prepared
  // are on it before anything moves), then the items are moved and the journal removed. Temporary files
  // that a killed run left in the folders it moves into are removed on the way. Folders
  // made in Terminal get DonoPastas. Raises EInOutError when an item cannot be placed,
  // after putting everything back as it was (the journal stays only when even that
  // failed, for the next run). Answers the files placed.
  static qint64 Executar(const Platform::TPastaSegura &Terminal, const Platform::TPastaSegura &Temp,
                         const QList<TItemPassagem> &Itens, const Platform::TDonoArquivo &DonoPastas);
  // Executar in its two halves: the journal written and the disk flushed, then the moves.
  static void GravarDiario(const Platform::TPastaSegura &Temp, const QList<TItemPassagem> &Itens);
  static qint64 Mover(const Platform::TPastaSegura &Terminal, const Platform::TPastaSegura &Temp,
                      const QList<TItemPassagem> &Itens, const Platform::TDonoArquivo &DonoPastas);

  // The pass that a killed run left in Temp, from its journal: finished, or undone when
  // it cannot be finished; the journal is removed. Nothing when Temp holds no journal.
  // Raises EInOutError when it can be neither finished nor undone, or the journal cannot
  // be read.
  static std::optional<TRetomada> Retomar(const Platform::TPastaSegura &Terminal,
                                          const Platform::TPastaSegura &Temp,
                                          const Platform::TDonoArquivo &DonoPastas);

  // The journal's text for Itens, and Itens from it (raises EInOutError when it is not one).
  static QByteArray Diario(const QList<TItemPassagem> &Itens);
  static QList<TItemPassagem> LerDiario(const QByteArray &Texto);
};
