#include "Comum/Saida.h"

#include "Platform.h"

#include <QRegularExpression>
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

QStringList SemTags(const QStringList &Argumentos) {
  static const QRegularExpression Abertura(QStringLiteral("^<([A-Za-z]+)>"));
  QStringList Resto;
  QString Fechamento; // closing tag still awaited
  for (const QString &A : Argumentos) {
    if (!Fechamento.isEmpty()) {
      if (A.contains(Fechamento, Qt::CaseInsensitive))
        Fechamento.clear();
      continue;
    }
    if (!A.startsWith(QLatin1Char('<'))) {
      Resto.append(A);
      continue;
    }
    const QRegularExpressionMatch M = Abertura.match(A);
    const QString Nome = M.hasMatch() ? M.captured(1) : QString();
    const QString Fim = QStringLiteral("</") + Nome + QLatin1Char('>');
    const bool Chave = Nome.compare(QLatin1String("Log"), Qt::CaseInsensitive) == 0 ||
                       Nome.compare(QLatin1String("NoNetworkIPRange"), Qt::CaseInsensitive) == 0;
    if (!Nome.isEmpty() && !Chave && !A.contains(Fim, Qt::CaseInsensitive))
      Fechamento = Fim;
  }
  return Resto;
}
