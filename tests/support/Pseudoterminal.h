// A program run with its standard error on a pseudo-terminal of its own, as when a
// person runs it in a terminal window (of Colunas columns), while standard output stays
// a pipe (what a script that keeps the result sees).
//
//   const Pseudoterminal::TSaida S = Pseudoterminal::Executar(Programa, {"instalar", ...}, Ambiente);
//   EXPECT_TRUE(S.Terminal.contains("\r\033[K"));
//
// Or step by step, to act while it runs:
//   Pseudoterminal::TSessao Sessao(Programa, Argumentos, Ambiente, 40);
//   ASSERT_TRUE(Sessao.Aguardar("Copiando"));
//   ::kill(Sessao.Pid(), SIGINT);
//   const Pseudoterminal::TSaida S = Sessao.Terminar();
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

namespace Pseudoterminal {

struct TSaida {
  int Status = -1;  // exit status; -1 when a signal ended it or it did not end in time
  int Sinal = 0;    // the signal that ended it, 0 when it ended by itself
  QString Saida;    // standard output (UTF-8)
  QString Terminal; // everything written to the terminal, control sequences included
};

class TSessao {
public:
  // Standard input is empty.
  TSessao(const QString &Programa, const QStringList &Argumentos, const QProcessEnvironment &Ambiente,
          int Colunas = 80);
  ~TSessao(); // a program still running is killed
  TSessao(const TSessao &) = delete;
  TSessao &operator=(const TSessao &) = delete;

  bool Iniciada() const { return FIniciada; }
  qint64 Pid() const { return FProcesso.processId(); }
  // Reads the terminal until Texto shows on it; false when it did not within LimiteMs or
  // the program ended without it.
  bool Aguardar(const QString &Texto, int LimiteMs = 120000);
  const QByteArray &Tela() const { return FTela; }
  // Waits for the end (a program that does not end within LimiteMs is killed) and
  // returns everything.
  TSaida Terminar(int LimiteMs = 180000);

private:
  bool Ler(int Espera);

  QProcess FProcesso;
  int FMestre = -1;
  bool FIniciada = false;
  QByteArray FTela;
};

// The whole run at once.
TSaida Executar(const QString &Programa, const QStringList &Argumentos, const QProcessEnvironment &Ambiente,
                int LimiteMs = 180000, int Colunas = 80);

// The lines a program rewrote in place on the terminal ("\r\033[K" then the text), in
// order, each up to the next rewrite or line break.
QStringList LinhasReescritas(const QString &Terminal);

} // namespace Pseudoterminal
