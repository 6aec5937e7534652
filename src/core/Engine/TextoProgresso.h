// The copy's figures as one short line of text, the same under the wizard's bar and on
// the command-line installer's progress line.
#pragma once

#include "Engine/ProgressoInstalacao.h"

#include <QString>

class TTextoProgresso {
public:
  TTextoProgresso() = delete;

  // "Partes baixadas: 12 de 256 (12,0 MiB)" (with ", sem dados do servidor há 25 s"
  // while the download waits), "Arquivos instalados: 1.200 de 4.001", or "" when there
  // are no figures.
  static QString Texto(const TProgressoInstalacao &Progresso);
  // A size in MiB with one decimal, Brazilian style ("12,5").
  static QString Mib(qint64 Bytes);
  // A count with thousands separated Brazilian style ("4.001").
  static QString Numero(qint64 Valor);
};
