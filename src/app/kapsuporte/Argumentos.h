// Reading of the command-line arguments shared by the commands (and the console output).
#pragma once

#include "Comum/Saida.h"

#include <QString>
#include <QStringList>

// "[--chave CHAVE] VALOR": the key (ChaveSenhas() when not given) and the one value.
// Raises EUsoIncorreto on anything else. "--" ends the options.
struct TChaveEValor {
  QString Chave;
  QString Valor;
};
TChaveEValor LerChaveEValor(const QStringList &Argumentos, const QString &NomeValor);
