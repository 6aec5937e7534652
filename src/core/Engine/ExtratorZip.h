// Extraction of a package's zip archive into a terminal folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct TResultadoExtracao {
  QStringList Recusados; // entries that would land outside the folder, as named in the archive
  QStringList Falhas;    // entries that could not be written: "name: reason"
  qint64 Arquivos = 0;   // regular files written
};

class TExtratorZip {
public:
  TExtratorZip() = delete;

  // Extracts every entry of the zip file Arquivo below Destino (a folder, with its
  // separator): sub-folders are created, existing files replaced. An entry whose path
  // is absolute or climbs with "..", a link that points out of the folder, and an
  // entry that would be written through a link are refused; the other entries are
  // still extracted. Raises EInOutError when the archive itself cannot be read.
  // AoLerEntrada, when given, hears each entry once it is dealt with (written, refused
  // or failed), so it is called ContarEntradas times for a whole archive.
  static TResultadoExtracao Extrair(const QString &Arquivo, const QString &Destino,
                                    const std::function<void()> &AoLerEntrada = {});
  // The number of entries that the archive's end record announces, without reading
  // the entries; -1 when the file has no readable end record.
  static qint64 ContarEntradas(const QString &Arquivo);
};
