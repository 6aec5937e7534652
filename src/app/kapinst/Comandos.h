// The sub-commands of kapinst, one file each, listed in main.cpp's command table.
#pragma once

#include <QStringList>

// Thrown by a command for wrong usage: main prints the usage and ends with status 2.
struct EUsoIncorreto {
  QString Motivo;
};

// Each command gets its arguments after the command name and answers the exit status.
int Buscar(const QStringList &Argumentos);
int Instalar(const QStringList &Argumentos);
