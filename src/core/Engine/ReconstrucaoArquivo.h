// Rebuilds a stored file of a package from its pieces in executavel_det.
#pragma once

#include "Engine/ArquivoPacote.h"

#include <QString>
#include <functional>

class TConnection;

class TReconstrucaoArquivo {
public:
  TReconstrucaoArquivo() = delete;

  // Writes Destino (replacing it) from the pieces 1..Partes, holding at most two pieces
  // in memory (one arriving, one being written), and answers whether the MD5 of the bytes written equals the
  // stored one (letter case ignored). Raises when a piece is missing or cannot be read
  // or the file cannot be written. AoReceberParte, when given, hears the size of each
  // piece as it arrives.
  static bool Executar(TConnection &Conn, const TArquivoPacote &Arquivo, const QString &Destino,
                       const std::function<void(qint64 Bytes)> &AoReceberParte = {});
};
