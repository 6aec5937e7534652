// Small text helpers shared by the logs and the failure entries.
#pragma once

#include <QString>

// Texto on one line: every line break (CR LF, a lone LF or a lone CR) becomes Separador,
// and every other control character is escaped as EscaparControles does.
QString JuntarLinhas(QString Texto, const QString &Separador);

// Texto with every character that steers a terminal or a line-based reader written as
// an escape: "\t", "\n", "\r", "\xHH" for the other C0 controls and DEL, "\uHHHH" for
// the C1 controls, the line and paragraph separators and the bidirectional overrides.
// Text from a server or a package (branch, database and file names) goes through it
// before it reaches plain-text output or a log, so that it can neither add lines nor
// move the cursor. The backslash itself is kept as it is: Windows paths stay readable,
// and an escape in the output can at worst be mistaken, never obeyed.
QString EscaparControles(const QString &Texto);
