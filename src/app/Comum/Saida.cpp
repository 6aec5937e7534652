#include "Comum/Saida.h"

#include "Helper/Texto.h"
#include "Platform.h"

#include <cstdio>

void Imprimir(const QString &Texto) {
  const QByteArray Bytes = (Texto + QLatin1Char('\n')).toUtf8();
  std::fwrite(Bytes.constData(), 1, std::size_t(Bytes.size()), stdout);
  std::fflush(stdout);
}

void ImprimirErro(const QString &Texto) {
  const QByteArray Bytes = (Texto + QLatin1Char('\n')).toUtf8();
  std::fwrite(Bytes.constData(), 1, std::size_t(Bytes.size()), stderr);
  std::fflush(stderr);
}

bool ErroEhTerminal() { return Platform::Get().IsTerminal(Platform::StdStream::Error); }

void ReescreverLinhaErro(const QString &Texto) {
  Platform::Get().RewriteLine(Platform::StdStream::Error, Texto.toStdString());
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
