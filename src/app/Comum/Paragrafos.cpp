/*
 * Words are laid out greedily: Quebrar fills each line until the next word would pass Largura, and
 * Refluir splits the text at blank lines, re-flows each paragraph through Quebrar with no start or
 * indent, and joins them with one blank line.
 */
#include "Comum/Paragrafos.h"

#include <QRegularExpression>

namespace Paragrafos {

QString Quebrar(const QStringList &Palavras, const QString &Inicio, const QString &Recuo, int Largura) {
  QString Saida;
  QString Linha = Inicio;
  bool Vazia = true; // no word on this line yet
  for (const QString &Palavra : Palavras) {
    // The !Vazia test gives a word wider than Largura a line of its own instead of leaving an
    // empty line before it.
    if (!Vazia && Linha.size() + 1 + Palavra.size() > Largura) {
      Saida += Linha + QLatin1Char('\n');
      Linha = Recuo;
      Vazia = true;
    }
    if (!Vazia)
      Linha += QLatin1Char(' ');
    Linha += Palavra;
    Vazia = false;
  }
  while (Linha.endsWith(QLatin1Char(' '))) // a start with no word after it
    Linha.chop(1);
  return Saida + Linha;
}

QString Refluir(const QString &Texto, int Largura) {
  static const QRegularExpression Branco(QStringLiteral("\\s+"));
  static const QRegularExpression LinhaEmBranco(QStringLiteral("\\n[ \\t]*\\n"));
  QStringList Saida;
  for (const QString &Paragrafo : Texto.split(LinhaEmBranco, Qt::SkipEmptyParts)) {
    const QStringList Palavras = Paragrafo.split(Branco, Qt::SkipEmptyParts);
    if (!Palavras.isEmpty())
      Saida.append(Quebrar(Palavras, QString(), QString(), Largura));
  }
  return Saida.join(QStringLiteral("\n\n"));
}

} // namespace Paragrafos
