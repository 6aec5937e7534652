// The commands of a command-line program, each declared once: its options, positional
// arguments, description and exit statuses. One parser reads every command's arguments
// from that declaration, and the help, the usage errors and their status come from it.
//
//   const TOpcao Opcoes[] = {{"faixa", "FAIXA", "a faixa de endereços"}, {"json", nullptr, "em JSON"}};
//   const TStatus Status[] = {{0, "a busca terminou"}};
//   const TComando Comandos[] = {{"buscar", "procura os servidores", Opcoes, {}, Status, {}, Buscar}};
//   return ExecutarPrograma({"kapinst", "o instalador sem janela", Comandos}, Argumentos);
#pragma once

#include "Comum/Argumentos.h"

#include <QString>
#include <QStringList>
#include <span>

// Thrown by a command for wrong usage the parser cannot see (a value out of its form):
// the program says Motivo in one line, points to the command's help and ends with status 2.
struct EUsoIncorreto {
  QString Motivo;
};

struct TOpcao {
  const char *Nome;      // without the dashes: "faixa" is --faixa
  const char *Valor;     // its value's name in the help ("FAIXA"); nullptr for a switch
  const char *Descricao; // one line
  bool Obrigatoria = false;
  // Options of the same group (not 0) exclude one another; when they are obligatory,
  // exactly one of them must be given.
  int Grupo = 0;
};

struct TPosicional {
  const char *Nome; // "TEXTO"; every declared one must be given, in order
  const char *Descricao;
};

struct TStatus {
  int Codigo;
  const char *Significado;
};

struct TComando {
  const char *Nome;
  const char *Descricao; // one line, also in the program's list of commands
  std::span<const TOpcao> Opcoes;
  std::span<const TPosicional> Posicionais;
  // Status 2 (wrong usage) comes from the parser and is added to the help by it.
  std::span<const TStatus> Status;
  QString Detalhes; // paragraphs after the options in the command's help; may be empty
  int (*Executar)(const TArgumentos &Argumentos);
};

struct TPrograma {
  const char *Nome;      // "kapinst"
  const char *Descricao; // one line
  std::span<const TComando> Comandos;
  QString Detalhes; // paragraphs at the end of the program's help
};

// The arguments after the program's name, read as UTF-8.
QStringList ArgumentosDe(int argc, char **argv);
// The status of wrong usage, for every program.
inline constexpr int StatusUsoIncorreto = 2;
// Runs the command named by the first argument with the others and answers the exit
// status; --help and --version anywhere among the options answer those instead.
int ExecutarPrograma(const TPrograma &Programa, QStringList Argumentos);
// The help of the program (Comando null) or of one command.
QString Ajuda(const TPrograma &Programa, const TComando *Comando);
