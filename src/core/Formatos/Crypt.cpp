/*
 * A reversible cipher that chains each output byte into the next. Each enciphered value becomes
 * the offset for the following character, and the key is used in a cycle. The output starts with a
 * random offset written as two uppercase hex digits. Decifrar undoes each step with the same key
 * walk.
 */
#include "Formatos/Crypt.h"

#include "Exceptions.h"
#include "KapBuildSettings.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cctype>

namespace {

// Walks the key cyclically from its first character.
class TChave {
public:
  explicit TChave(const QString &Key) : FKey(Key) {}
  int Proximo() {
    // FPos runs 1..size and wraps back to 1, so an empty key would index past the end; Crypt
    // refuses an empty key first.
    FPos = FPos + 1 <= FKey.size() ? FPos + 1 : 1;
    return FKey.at(FPos - 1).unicode();
  }

private:
  // Holds only a reference, so Key must outlive the walker.
  const QString &FKey;
  qsizetype FPos = 0;
};

bool EhDigitoHex(QChar C) { return C.unicode() < 128 && std::isxdigit(C.unicode()); }

QString Hex(int Valor) { return QString::number(Valor, 16).toUpper().rightJustified(2, QLatin1Char('0')); }

int LerHex(const QString &Src, qsizetype Pos, qsizetype Tamanho) {
  const QString Texto = Src.mid(Pos, Tamanho);
  // A pair past the end of the text reads as empty and raises as well.
  bool Ok = !Texto.isEmpty();
  for (const QChar C : Texto)
    Ok = Ok && EhDigitoHex(C);
  if (!Ok)
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QStringLiteral("$") + Texto));
  return Texto.toInt(nullptr, 16);
}

QString Cifrar(const QString &Src, const QString &Key) {
  int Offset = int(QRandomGenerator::system()->bounded(256));
  QString Resultado = Hex(Offset);
  TChave Chave(Key);
  for (const QChar C : Src) {
    // Example with offset 10, character 'A' (65) and key code 3: (65+10)%255 = 75, then 75^3 = 72,
    // written as "48".
    int Valor = (C.unicode() + Offset) % 255;
    Valor ^= Chave.Proximo();
    Resultado += Hex(Valor);
    Offset = Valor;
  }
  return Resultado;
}

QString Decifrar(const QString &Src, const QString &Key) {
  if (Src.size() < 3)
    throw EConvertError(QStringLiteral("Invalid enciphered text"));
  int Offset = LerHex(Src, 0, 2);
  QString Resultado;
  TChave Chave(Key);
  qsizetype Pos = 2; // 0-based position of the next pair
  do {
    const int Valor = LerHex(Src, Pos, 2);
    const int T = Valor ^ Chave.Proximo();
    // Reverses the example: 72^3 = 75, and since 75 > 10 the result is 65. When T <= Offset, the
    // sum had wrapped past 255.
    const int Codigo = T <= Offset ? T + 255 - Offset : T - Offset;
    Resultado += QChar(char16_t(Codigo));
    Offset = Valor;
    Pos += 2;
  } while (Pos + 1 < Src.size());
  return Resultado;
}

} // namespace

QString Crypt(const QString &Action, const QString &Src, const QString &Key) {
  if (Key.isEmpty())
    return QString();
  if (Action == QLatin1String("E"))
    return Cifrar(Src, Key);
  if (Action == QLatin1String("D"))
    return Decifrar(Src, Key);
  return QString();
}

bool ChaveCryptValida(const QString &Key) {
  if (Key.isEmpty())
    return false;
  return std::all_of(Key.cbegin(), Key.cend(), [](QChar C) { return C.unicode() <= 255; });
}

bool CryptReversivel(const QString &Src, const QString &Key) {
  if (!ChaveCryptValida(Key) || Src.isEmpty())
    return false;
  return std::all_of(Src.cbegin(), Src.cend(),
                     [](QChar C) { return C.unicode() >= 1 && C.unicode() <= 254; });
}

bool TextoCifradoValido(const QString &Src) {
  if (Src.size() < 4 || Src.size() % 2 != 0)
    return false;
  return std::all_of(Src.cbegin(), Src.cend(), EhDigitoHex);
}

// Each key is a build-time constant from KapBuildSettings, read as UTF-8.
QString ChaveSenhas() { return QString::fromUtf8(KapBuildSettings::ChaveSenhas); }
QString ChaveConfVenda() { return QString::fromUtf8(KapBuildSettings::ChaveConfVenda); }
QString ChaveSenhaDoDia() { return QString::fromUtf8(KapBuildSettings::ChaveSenhaDoDia); }
QString SenhaPadraoCifrada() { return QString::fromUtf8(KapBuildSettings::SenhaPadraoCifrada); }
QString SenhaPadrao() { return QString::fromUtf8(KapBuildSettings::SenhaPadrao); }
