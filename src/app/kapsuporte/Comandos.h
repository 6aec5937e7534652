// The sub-commands of kapsuporte, one file each, listed in main.cpp's command table.
#pragma once

#include "Comum/Comandos.h"
#include "Formatos/Crypt.h"

// Each command's declaration: options, arguments, description, exit statuses and its run.
const TComando &ComandoCifrar();
const TComando &ComandoDecifrar();
const TComando &ComandoSenhaDoDia();

// --chave of cifrar and decifrar; without it, the key of the stored passwords. A key
// the cipher cannot use (a character above 255) is a mistake in the command.
inline constexpr TOpcao OpcaoChave{"chave", "CHAVE",
                                   "a chave da cifra, em caracteres do Latin-1 (sem ela, a das senhas "
                                   "gravadas: banco de dados e e-mail)"};
inline QString ChaveDe(const TArgumentos &Argumentos) {
  const QString Chave = Argumentos.Valor("chave").value_or(ChaveSenhas());
  if (!ChaveCryptValida(Chave))
    throw EUsoIncorreto{QStringLiteral("a chave tem caracteres que a cifra não aceita; use só caracteres do "
                                       "Latin-1 (códigos 1 a 255)")};
  return Chave;
}
