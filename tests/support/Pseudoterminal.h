// A program run with its standard error on a pseudo-terminal of its own, as when a
// person runs it in a terminal window, while standard output stays a pipe (what a
// script that keeps the result sees).
//
//   const Pseudoterminal::TSaida S = Pseudoterminal::Executar(Programa, {"instalar", ...}, Ambiente);
//   EXPECT_TRUE(S.Terminal.contains("\r\033[K"));
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace Pseudoterminal {

struct TSaida {
  int Status = -1;  // exit status; -1 when it crashed or did not end in time
  QString Saida;    // standard output (UTF-8)
  QString Terminal; // everything written to the terminal, control sequences included
};

// Standard input is empty. A program that does not end within LimiteMs is killed.
TSaida Executar(const QString &Programa, const QStringList &Argumentos, const QProcessEnvironment &Ambiente,
                int LimiteMs = 180000);

} // namespace Pseudoterminal
