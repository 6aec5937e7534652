// Extraction of a package's zip archive into a terminal folder.
#pragma once

#include "ArquivoSeguro.h"
#include "Engine/NomesPacote.h"
#include "Interrupcao.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

struct TResultadoExtracao {
  QStringList Recusados; // entries that would land outside the folder, as named in the archive
  // Entries whose names the package's rules refuse (reserved, not valid on Windows, or
  // taken already: TNomesPacote::Admitir), as named in the archive, with the decision.
  QList<std::pair<QString, TNomesPacote::TAdmissao>> Nomes;
  QStringList Falhas;  // entries that could not be written: "name: reason"
  qint64 Arquivos = 0; // regular files written
};

struct TOpcoesExtracao {
  // Owner of what is written (the mode comes from each entry).
  Platform::TDonoArquivo Dono;
  // Hears each entry once it is dealt with (written, refused or failed), so it is called
  // ContarEntradas times for a whole archive.
  std::function<void()> AoLerEntrada;
  // The names taken in Destino so far (by earlier archives or files of the package),
  // which every entry asks before it is written; none: the archive's own only.
  TNomesPacote *Nomes = nullptr;
  // How the archive is named when it took a name first; none: NomeZip.
  QString Origem;
  // Destino is a folder only the run can reach (its staging folder): files are made at
  // their names at once, and nothing is flushed (the caller flushes once for all).
  // Otherwise each file is made under a temporary name and renamed, and the disk is
  // flushed at the end.
  bool Preparacao = false;
  // Asked before each entry and each block written; once cancelled, the extraction
  // raises EOperationCanceled. By default the process's stop request by a signal.
  Platform::ICancellation *Cancelamento = &Platform::Interrupcao::Cancelamento();
};

class TExtratorZip {
public:
  TExtratorZip() = delete;

  // Extracts every entry of the zip file NomeZip of PastaZip below Destino: sub-folders
  // are created, existing files replaced, every file written through the folder's
  // descriptors (a link in the folder is never written through). Entry names are read
  // as UTF-8 where the archive says so, else as the zip's legacy code page (CP437),
  // whatever the caller's locale. An entry whose path is absolute or climbs with "..",
  // a link that points out of the folder, and an entry that would be written through a
  // link are refused; so is an entry whose name the package's rules refuse (a name
  // Windows cannot hold, or takes for one that came before it: the first one stays, and
  // a folder is shared under its first spelling); an entry that cannot be written
  // (encrypted, larger than it declared, a full disk) is a failure; the other entries
  // are still extracted. Raises EInOutError when the archive cannot be read or its
  // declared size does not fit on the disk of Destino (then nothing is extracted),
  // EOperationCanceled when the run is interrupted.
  static TResultadoExtracao Extrair(const Platform::TPastaSegura &PastaZip, const QString &NomeZip,
                                    const Platform::TPastaSegura &Destino,
                                    const TOpcoesExtracao &Opcoes = {});
  // The same with paths: Arquivo a zip file, Destino a folder with its separator.
  static TResultadoExtracao Extrair(const QString &Arquivo, const QString &Destino,
                                    const std::function<void()> &AoLerEntrada = {});

  // The number of entries that the archive's end record announces, without reading
  // the entries; -1 when the file has no readable end record.
  static qint64 ContarEntradas(const Platform::TPastaSegura &PastaZip, const QString &NomeZip);
  static qint64 ContarEntradas(const QString &Arquivo);
};
