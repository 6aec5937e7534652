// The sub-commands of kapsuporte, one file each, listed in main.cpp's command table.
#pragma once

#include "Comum/Comandos.h"

// Each command gets its arguments after the command name and answers the exit status.
int Cifrar(const QStringList &Argumentos);
int Decifrar(const QStringList &Argumentos);
int SenhaDoDia(const QStringList &Argumentos);
