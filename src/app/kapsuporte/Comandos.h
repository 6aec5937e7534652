// The sub-commands of kapsuporte, one file each, listed in main.cpp's command table.
#pragma once

#include "Comum/Comandos.h"
#include "Formatos/Crypt.h"

// Each command's declaration: options, arguments, description, exit statuses and its run.
const TComando &ComandoCifrar();
const TComando &ComandoDecifrar();
const TComando &ComandoSenhaDoDia();

// --chave of cifrar and decifrar; without it, the key of the stored passwords.
inline constexpr TOpcao OpcaoChave{
    "chave", "CHAVE", "a chave da cifra (sem ela, a das senhas gravadas: banco de dados e e-mail)"};
inline QString ChaveDe(const TArgumentos &Argumentos) {
  return Argumentos.Valor("chave").value_or(ChaveSenhas());
}
