// Console output and argument reading shared by the command-line programs.
#pragma once

#include <QString>
#include <QStringList>

// Writes Texto and a line break to standard output: UTF-8 in a pipe or a file, the
// characters themselves on a console.
void Imprimir(const QString &Texto);
// Writes Texto and a line break to standard error, the same way.
void ImprimirErro(const QString &Texto);
// True when standard error is a terminal (progress lines go there only then).
bool ErroEhTerminal();
// Writes Texto over the current line of standard error (no line break).
void ReescreverLinhaErro(const QString &Texto);

// The program's name, which starts every diagnostic ("kapinst: ..."); set by ExecutarPrograma.
void DefinirNomePrograma(const QString &Nome);
// Writes "program: Texto" and a line break to standard error, Texto on one line
// (JuntarLinhas: breaks become blanks, other control characters are escaped).
void ImprimirDiagnostico(const QString &Texto);
