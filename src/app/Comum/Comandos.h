// The sub-command table of a command-line program and the run of main: usage text,
// --help, the command picked by name, wrong usage answered with the usage and status 2.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

// Thrown by a command for wrong usage: the program prints the usage and ends with status 2.
struct EUsoIncorreto {
  QString Motivo;
};

struct TComando {
  const char *Nome;
  const char *Uso; // arguments and a short description, for the usage text
  int (*Executar)(const QStringList &Argumentos);
};

struct TPrograma {
  const char *Nome;              // "kapinst"
  const char *SinopseArgumentos; // what follows the program's name in the usage line
  QString Rodape;                // text after the list of commands
  std::span<const TComando> Comandos;
  bool AjudaEmQualquerPosicao = false; // --help after the command name shows the usage too
};

QString Uso(const TPrograma &Programa);
// The arguments after the program's name, read as UTF-8.
QStringList ArgumentosDe(int argc, char **argv);
// Runs the command named by the first argument with the others; answers the exit status.
int ExecutarPrograma(const TPrograma &Programa, QStringList Argumentos);
