// Extraction of a package's zip archive into a terminal folder.
#pragma once

#include <QString>
#include <QStringList>

struct TResultadoExtracao {
  QStringList Recusados; // entries that would land outside the folder, as named in the archive
  QStringList Falhas;    // entries that could not be written: "name: reason"
};

class TExtratorZip {
public:
  TExtratorZip() = delete;

  // Extracts every entry of the zip file Arquivo below Destino (a folder, with its
  // separator): sub-folders are created, existing files replaced. An entry whose path
  // is absolute or climbs with "..", a link that points out of the folder, and an
  // entry that would be written through a link are refused; the other entries are
  // still extracted. Raises EInOutError when the archive itself cannot be read.
  static TResultadoExtracao Extrair(const QString &Arquivo, const QString &Destino);
};
