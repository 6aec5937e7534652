// The figures of the package copy that a front end shows under its status line: the
// pieces downloaded of the package's pieces, then the files extracted or copied of the
// files to install. The totals come from what the copy reads anyway (the piece counts
// of executavel_cab, the archives' central directories).
#pragma once

#include <QtGlobal>

enum class TFaseProgresso {
  Nenhuma,  // no figures: the front end shows its moving bar
  Download, // Feito/Total pieces, Bytes downloaded so far
  Arquivos  // Feito/Total files extracted or copied into the terminal folder
};

struct TProgressoInstalacao {
  TFaseProgresso Fase = TFaseProgresso::Nenhuma;
  qint64 Feito = 0;
  qint64 Total = 0;
  qint64 Bytes = 0;
  // Seconds the download has waited for the server without anything arriving; 0 while
  // data comes.
  qint64 Parado = 0;

  bool operator==(const TProgressoInstalacao &) const = default;
};
