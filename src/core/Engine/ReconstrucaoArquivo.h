// Rebuilds a stored file of a package from its pieces in executavel_det.
#pragma once

#include "ArquivoSeguro.h"
#include "Engine/ArquivoPacote.h"

#include <QString>
#include <functional>

class TBaixaPartes;

class TReconstrucaoArquivo {
public:
  TReconstrucaoArquivo() = delete;

  // Writes Nome in Pasta from the pieces 1..Partes as TBaixaPartes hands them over (each
  // piece checksummed and written straight from the connection's buffer, never copied),
  // and answers whether the MD5 of the bytes equals the stored one (letter case
  // ignored); when it does not, the file is removed again. Pasta is a folder only the
  // run can reach (a staging folder): the file is made at its name at once, replacing
  // one there, and not flushed (the caller flushes once for all). Raises what the
  // download raises (a missing piece, a lost connection, an interruption) and when the
  // file cannot be written whole; then no file is left behind. AoReceberParte, when
  // given, hears the size of each piece as it arrives.
  static bool Executar(TBaixaPartes &Baixa, const TArquivoPacote &Arquivo,
                       const Platform::TPastaSegura &Pasta, const QString &Nome,
                       const Platform::TDonoArquivo &Dono,
                       const std::function<void(qint64 Bytes)> &AoReceberParte = {});
};
