#include "Comum/Saida.h"

#include <cstdio>
#include <unistd.h>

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

bool ErroEhTerminal() { return isatty(STDERR_FILENO) == 1; }

void ReescreverLinhaErro(const QString &Texto) {
  const QByteArray Bytes = (QStringLiteral("\r\033[K") + Texto).toUtf8();
  std::fwrite(Bytes.constData(), 1, std::size_t(Bytes.size()), stderr);
  std::fflush(stderr);
}

namespace {
QString NomePrograma;
} // namespace

void DefinirNomePrograma(const QString &Nome) { NomePrograma = Nome; }

void ImprimirDiagnostico(const QString &Texto) {
  ImprimirErro(NomePrograma.isEmpty() ? Texto : NomePrograma + QStringLiteral(": ") + Texto);
}
