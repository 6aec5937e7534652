// What "kapinst instalar" shows of a run. On a terminal, one line of standard error is
// rewritten in place with the current sub-step and the copy's figures, cut to the
// terminal's width; otherwise (a script, a log) nothing is written while the run goes
// on. Once the run is asked to stop, the line says so. The failures and the
// closing summary are written by the command once the run is over.
#pragma once

#include "Engine/ObservadorInstalacao.h"

#include <QString>
#include <QStringList>

class TInstalacao;

class TObservadorConsole : public IObservadorInstalacao {
public:
  explicit TObservadorConsole(bool Terminal);
  ~TObservadorConsole() override;

  void SetStatus(const QString &Texto) override;
  void Progresso(const TProgressoInstalacao &Progresso) override;
  void AdicionarErro(const TerroInstalacao &) override {}
  void FimExecucao() override;

  // The lines of one failure: "Título: Descrição", then the article's address when it
  // has one.
  static QStringList Falha(const TerroInstalacao &Erro);
  // True when the run, not interrupted, installed nothing (it never held the terminal
  // folder): the summary says "Nada instalado" and the exit status is a refusal's.
  static bool NadaInstalado(const TInstalacao &Instalacao);
  // The run's one closing line: where it installed (or was interrupted), files, MiB,
  // seconds, failures. Control characters are escaped.
  static QString Resumo(const TInstalacao &Instalacao, qint64 Milissegundos);

  // The status once the run was asked to stop; the progress line says what a second
  // request does.
  static inline const QString TextoInterrompendo = QStringLiteral("Interrompendo…");
  static inline const QString LinhaInterrompendo =
      QStringLiteral("Interrompendo… (Ctrl+C de novo para parar sem limpar)");

private:
  void Mostrar();

  bool FTerminal;
  bool FLinhaEscrita = false;
  QString FStatus;
  QString FFiguras;
  QString FMostrado;
};
