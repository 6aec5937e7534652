// Text laid out for a terminal of 80 columns: words joined into lines that fit, with a
// first-line start and an indent for the lines that follow.
#pragma once

#include <QString>
#include <QStringList>

namespace Paragrafos {

inline constexpr int Colunas = 80;

// The words (kept whole: a word wider than the line has a line of its own) after
// Inicio on the first line and after Recuo on the others; no line is wider than
// Largura unless a single word makes it so. No final line break.
QString Quebrar(const QStringList &Palavras, const QString &Inicio, const QString &Recuo,
                int Largura = Colunas);
// Paragraphs separated by a blank line, each re-flowed to Largura whatever line breaks
// it had.
QString Refluir(const QString &Texto, int Largura = Colunas);

} // namespace Paragrafos
