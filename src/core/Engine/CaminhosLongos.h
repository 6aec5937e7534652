// The entries of a package that the terminal's programs could never open: a path in the
// terminal folder longer than Windows programs take (an archive entry hundreds of
// folders deep, a long name in a folder with a long path). An archive's entries are
// refused as the extraction reads them, before anything of them is written; what is in
// the staging folder all the same (the package's plain files, whatever else) is taken
// out before the final pass. Either way each is listed, nothing is installed that the
// terminal cannot use, and no folder of the terminal grows deeper than its programs reach.
#pragma once

#include "ArquivoSeguro.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TCaminhoLongo {
  QString Caminho;        // below the terminal folder, '/' between the parts
  qint64 Comprimento = 0; // of the whole path, as the terminal's programs see it
  bool Pasta = false;     // a folder, refused with all it holds

  bool operator==(const TCaminhoLongo &) const = default;
};

class TCaminhosLongos {
public:
  TCaminhosLongos() = delete;

  // The length of the path of Partes (below the terminal folder Dir, with its separator)
  // as the terminal's programs see it, and whether they could open it.
  static qint64 Comprimento(const QString &Dir, const QStringList &Partes);
  static bool Cabe(qint64 Comprimento);

  // Removes from Novo, whose entries go into the terminal folder Dir (with its
  // separator), every file or folder whose path there is longer than
  // Platform::MaiorCaminhoNoWindows, a folder with all it holds (however deep); answers
  // them in the order of the names. Raises Platform::EArquivo when Novo cannot be walked.
  static QList<TCaminhoLongo> Recusar(const Platform::TPastaSegura &Novo, const QString &Dir);
};
