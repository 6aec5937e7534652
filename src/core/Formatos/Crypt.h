// The system's reversible string cipher: hexadecimal output with a random first byte.
#pragma once

#include <QString>

// Action "E" enciphers Src with Key, "D" deciphers it; any other action gives "".
// Deciphering raises EConvertError on text shorter than three characters or on a
// pair that is not hexadecimal. Key must not be empty.
QString Crypt(const QString &Action, const QString &Src, const QString &Key);

// Whether Key can serve the cipher: not empty, every character below 256 (a wider one
// makes a group of more than two digits, which deciphering reads as two groups).
bool ChaveCryptValida(const QString &Key);
// Whether Crypt "D" gives Src back from Crypt "E" of it under Key: Key is valid, and Src
// is not empty and holds only characters with codes 1 to 254.
bool CryptReversivel(const QString &Src, const QString &Key);
// Whether Src has the form Crypt "E" gives: the start value and at least one character,
// each a pair of hexadecimal digits (either case). Crypt "D" reads less strictly (it
// ignores an odd last digit); what a person hands in is checked with this first.
bool TextoCifradoValido(const QString &Src);

// The keys in use.
QString ChaveSenhas();        // stored database and mail passwords
QString ChaveConfVenda();     // the sales configuration file
QString ChaveSenhaDoDia();    // the typed password of the day
QString SenhaPadraoCifrada(); // built-in enciphered default database password
QString SenhaPadrao();        // plain default database password
