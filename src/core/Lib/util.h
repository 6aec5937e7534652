// Small text conversions the shared retail modules use.
#pragma once

#include <QString>

// The text as a 32-bit decimal integer: leading blanks and one sign allowed, nothing
// after the digits; Default when it is not such a number or does not fit.
qint32 StrToIntDef(const QString &Texto, qint32 Default);

// Two hexadecimal digits per character, as connection.conf stores its values; a
// trailing odd digit is ignored. Empty when a pair is not hexadecimal.
QString HexToString(const QString &Hex);
