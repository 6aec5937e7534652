#include "Formatos/Ansi.h"

namespace {

// Characters of bytes 0x80..0x9F. The five bytes the code page leaves undefined map to
// the control characters of the same number, as Windows converts them.
constexpr char16_t Faixa80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ParaByte(char32_t Codigo) {
  if (Codigo < 0x80 || (Codigo >= 0xA0 && Codigo <= 0xFF))
    return char(Codigo);
  for (int I = 0; I < 32; ++I) {
    if (Faixa80[I] == Codigo)
      return char(0x80 + I);
  }
  return '?';
}

} // namespace

QByteArray ToAnsi(const QString &Text) {
  QByteArray Bytes;
  Bytes.reserve(Text.size());
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const QChar C = Text.at(I);
    if (C.isHighSurrogate() && I + 1 < Text.size() && Text.at(I + 1).isLowSurrogate()) {
      Bytes.append('?'); // one character outside the code page
      ++I;
      continue;
    }
    Bytes.append(ParaByte(C.unicode()));
  }
  return Bytes;
}

QString FromAnsi(const QByteArray &Bytes) {
  QString Text;
  Text.reserve(Bytes.size());
  for (const char B : Bytes) {
    const auto Byte = static_cast<unsigned char>(B);
    Text.append(Byte >= 0x80 && Byte < 0xA0 ? QChar(Faixa80[Byte - 0x80]) : QChar(char16_t(Byte)));
  }
  return Text;
}
