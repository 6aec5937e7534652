#include "Comum/Saida.h"

#include "Platform.h"
#include "Textos/Texto.h"

// Through the platform: a Windows console shows the accents whatever its code page,
// a pipe or a file receives UTF-8.
void Imprimir(const QString &Texto) {
  Platform::Get().WriteText(Platform::TStdStream::Output, (Texto + QLatin1Char('\n')).toStdString());
}

void ImprimirErro(const QString &Texto) {
  Platform::Get().WriteText(Platform::TStdStream::Error, (Texto + QLatin1Char('\n')).toStdString());
}

bool ErroEhTerminal() { return Platform::Get().IsTerminal(Platform::TStdStream::Error); }

void ReescreverLinhaErro(const QString &Texto) {
  Platform::Get().RewriteLine(Platform::TStdStream::Error, Texto.toStdString());
}

namespace {
QString NomePrograma;
} // namespace

void DefinirNomePrograma(const QString &Nome) { NomePrograma = Nome; }

// A diagnostic is one line, and often holds a name or a message from a server or a
// package: line breaks become blanks and other control characters are escaped, so that
// it can neither add lines nor steer the terminal.
void ImprimirDiagnostico(const QString &Texto) {
  const QString Linha = JuntarLinhas(Texto, QStringLiteral(" "));
  ImprimirErro(NomePrograma.isEmpty() ? Linha : NomePrograma + QStringLiteral(": ") + Linha);
}
