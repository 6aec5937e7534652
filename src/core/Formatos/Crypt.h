// The system's reversible string cipher: hexadecimal output with a random first byte.
#pragma once

#include <QString>

// Action "E" enciphers Src with Key, "D" deciphers it; any other action gives "".
// Deciphering raises EConvertError on text shorter than three characters or on a
// pair that is not hexadecimal. Key must not be empty.
QString Crypt(const QString &Action, const QString &Src, const QString &Key);

// The keys in use.
QString ChaveSenhas();        // stored database and mail passwords
QString ChaveConfVenda();     // the sales configuration file
QString ChaveSenhaDoDia();    // the typed password of the day
QString SenhaPadraoCifrada(); // built-in enciphered default database password
QString SenhaPadrao();        // plain default database password
