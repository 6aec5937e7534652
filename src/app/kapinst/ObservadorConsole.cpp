/*
 * The installation's progress is shown on one rewritten line of standard error, and the finished
 * run is turned into its report. Mostrar merges the status text with the latest figures, writing
 * only at a terminal and only when the line changed. FimExecucao, also run by the destructor,
 * clears a line once written. Falha, NadaInstalado and Resumo turn the finished TInstalacao into
 * diagnostic lines and a one-line summary.
 */
#include "ObservadorConsole.h"

#include "Comum/Saida.h"
#include "Engine/Instalacao.h"
#include "Engine/TextoProgresso.h"
#include "Interrupcao.h"
#include "Textos/Texto.h"

#include <QLocale>

namespace {
QString Quantos(qint64 N, const char *Um, const char *Varios) {
  return TTextoProgresso::Numero(N) + QLatin1Char(' ') + QString::fromUtf8(N == 1 ? Um : Varios);
}
} // namespace

TObservadorConsole::TObservadorConsole(bool Terminal) : FTerminal(Terminal) {}

TObservadorConsole::~TObservadorConsole() { FimExecucao(); }

void TObservadorConsole::SetStatus(const QString &Texto) {
  // Between sub-steps the status is empty for a moment; the line keeps the last one
  // until the next takes its place.
  if (Texto.isEmpty())
    return;
  FStatus = Texto;
  // A new status drops the previous sub-step's figures, so they never appear beside the wrong
  // status.
  FFiguras.clear();
  Mostrar();
}

void TObservadorConsole::Progresso(const TProgressoInstalacao &Progresso) {
  FFiguras = TTextoProgresso::Texto(Progresso);
  Mostrar();
}

void TObservadorConsole::Mostrar() {
  if (!FTerminal)
    return;
  // Once a signal is recorded, the interrupting text replaces status and figures on every update
  // until the end.
  const QString Linha = Platform::Interrupcao::Sinal() != 0 ? LinhaInterrompendo
                        : FFiguras.isEmpty()                ? FStatus
                                                            : FStatus + QStringLiteral("  ") + FFiguras;
  // Skipping an unchanged line avoids rewriting the terminal on every progress report.
  if (Linha == FMostrado)
    return;
  FMostrado = Linha;
  ReescreverLinhaErro(Linha);
  FLinhaEscrita = true;
}

// The progress line is cleared, so that what follows starts on a clean line.
void TObservadorConsole::FimExecucao() {
  if (!FLinhaEscrita)
    return;
  ReescreverLinhaErro(QString());
  FLinhaEscrita = false;
  FMostrado.clear();
}

QStringList TObservadorConsole::Falha(const TerroInstalacao &Erro) {
  QStringList Linhas{Erro.Titulo + QStringLiteral(": ") + Erro.Descricao};
  if (!Erro.LinkArtigo.isEmpty())
    Linhas << Erro.LinkArtigo;
  return Linhas;
}

bool TObservadorConsole::NadaInstalado(const TInstalacao &Instalacao) {
  // An interrupted run is never "nothing installed", even with no folder listed; Resumo then says
  // interrupted instead.
  return !Instalacao.Interrompida() && Instalacao.Diretorios().isEmpty();
}

QString TObservadorConsole::Resumo(const TInstalacao &Instalacao, qint64 Milissegundos) {
  const QStringList &Pastas = Instalacao.Diretorios();
  QString Inicio;
  if (Instalacao.Interrompida())
    Inicio = QStringLiteral("Instalação interrompida em ");
  else if (NadaInstalado(Instalacao))
    Inicio = QStringLiteral("Nada instalado em ");
  else
    Inicio = QStringLiteral("Instalado em ");
  // With no folder made, the summary names the planned root instead, escaped like the folders.
  const QString Onde = Pastas.isEmpty() ? Instalacao.Parametros().Local : Pastas.join(QStringLiteral(", "));
  const QLocale Brasil(QLocale::Portuguese, QLocale::Brazil);
  return Inicio + EscaparControles(Onde) + QStringLiteral(": ") +
         Quantos(Instalacao.ArquivosInstalados(), "arquivo", "arquivos") + QStringLiteral(", ") +
         TTextoProgresso::Mib(Instalacao.BytesBaixados()) + QStringLiteral(" MiB, ") +
         Brasil.toString(double(Milissegundos) / 1000.0, 'f', 1) + QStringLiteral(" s, ") +
         Quantos(Instalacao.Erros().size(), "falha", "falhas");
}
