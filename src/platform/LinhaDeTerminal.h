// The one line of a terminal that a program rewrites in place (a progress line) must
// fit the terminal's width: a longer one wraps, and going back to the start of the line
// then reaches only its last piece, so every rewrite leaves another line behind.
#pragma once

#include <string>

namespace Platform {

// Columns a UTF-8 text takes on a terminal: one per character, two for the wide
// characters of East Asian scripts, none for combining marks and control characters.
int ColunasDoTexto(const std::string &Utf8);
// Text cut (between whole characters) to at most Colunas columns; whole when it fits.
// Colunas of 0 or less: no width known, nothing cut.
std::string CortarParaColunas(const std::string &Utf8, int Colunas);
// The width a rewritten line may take on a terminal of Largura columns: one less, so
// that the cursor never reaches the last column (where some terminals wrap at once).
inline int ColunasDaLinha(int Largura) { return Largura > 1 ? Largura - 1 : Largura; }

} // namespace Platform
