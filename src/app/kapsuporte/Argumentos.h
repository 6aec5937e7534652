// Reading of the command-line arguments shared by the commands.
#pragma once

#include <QString>
#include <QStringList>

// "[--chave CHAVE] VALOR": the key (ChaveSenhas() when not given) and the one value.
// Raises EUsoIncorreto on anything else. "--" ends the options.
struct TChaveEValor {
  QString Chave;
  QString Valor;
};
TChaveEValor LerChaveEValor(const QStringList &Argumentos, const QString &NomeValor);

// Writes Texto and a line break to standard output (UTF-8).
void Imprimir(const QString &Texto);
// Writes Texto and a line break to standard error (UTF-8).
void ImprimirErro(const QString &Texto);
