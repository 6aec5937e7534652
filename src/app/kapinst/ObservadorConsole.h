// What "kapinst instalar" shows of a run. On a terminal, one line of standard error is
// rewritten in place with the current sub-step and the copy's figures; otherwise (a
// script, a log) nothing is written while the run goes on. The failures and the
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
  // The run's one closing line: where it installed (or was interrupted), files, MiB,
  // seconds, failures. Control characters are escaped.
  static QString Resumo(const TInstalacao &Instalacao, qint64 Milissegundos);

private:
  void Mostrar();

  bool FTerminal;
  bool FLinhaEscrita = false;
  QString FStatus;
  QString FFiguras;
  QString FMostrado;
};
