// Rebuilds a stored file of a package from its pieces in executavel_det.
#pragma once

#include "ArquivoSeguro.h"
#include "Engine/ArquivoPacote.h"

#include <QString>
#include <functional>

class TConnection;

class TReconstrucaoArquivo {
public:
  TReconstrucaoArquivo() = delete;

  // Writes Nome in Pasta (replacing it) from the pieces 1..Partes, holding at most two
  // pieces in memory (one arriving, one being written), and answers whether the MD5 of
  // the bytes equals the stored one (letter case ignored); when it does not, the file is
  // not put in place. Raises when a piece is missing or cannot be read, the file cannot
  // be written whole, or the run is interrupted; then no file is left behind.
  // AoReceberParte, when given, hears the size of each piece as it arrives.
  static bool Executar(TConnection &Conn, const TArquivoPacote &Arquivo, const Platform::PastaSegura &Pasta,
                       const QString &Nome, const Platform::DonoArquivo &Dono,
                       const std::function<void(qint64 Bytes)> &AoReceberParte = {});
};
