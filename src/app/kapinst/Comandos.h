// The sub-commands of kapinst, one file each, listed in main.cpp's command table.
#pragma once

#include "Comum/Comandos.h"

// Each command gets its arguments after the command name and answers the exit status.
int Buscar(const QStringList &Argumentos);
int Instalar(const QStringList &Argumentos);
