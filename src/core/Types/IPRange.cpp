/*
 * Builds and reads compact address ranges. Numbers and Prefixed store only a start and a count,
 * and At, NumberAt, ToStringList and Describe derive each entry from its index when asked.
 * ParseAddress and FormatAddress convert between dotted quads and 32-bit numbers.
 */
#include "Types/IPRange.h"

TIPRange TIPRange::Numbers(std::uint32_t First, std::uint64_t Count) {
  TIPRange R;
  R.FFirst = First;
  R.FCount = qMin<std::uint64_t>(Count, (std::uint64_t(1) << 32) - First);
  return R;
}

TIPRange TIPRange::Prefixed(const QString &Prefix, int Count) {
  TIPRange R;
  R.FPrefixed = true;
  R.FPrefix = Prefix;
  // A negative Count gives an empty range, and more than 256 gives 256.
  R.FCount = std::uint64_t(qBound(0, Count, 256));
  if (Prefix.endsWith(QLatin1Char('.'))) {
    if (const auto Base = ParseAddress(Prefix + QLatin1Char('0')))
      R.FPrefixNumber = *Base;
  }
  return R;
}

QString TIPRange::At(std::uint64_t Index) const {
  if (Index >= FCount)
    return {};
  if (FPrefixed)
    return FPrefix + QString::number(Index);
  // FFirst + Index fits in 32 bits because Numbers clamped the count.
  return FormatAddress(std::uint32_t(FFirst + Index));
}

std::optional<std::uint32_t> TIPRange::NumberAt(std::uint64_t Index) const {
  if (Index >= FCount)
    return std::nullopt;
  if (!FPrefixed)
    return std::uint32_t(FFirst + Index);
  if (FPrefixNumber)
    return *FPrefixNumber + std::uint32_t(Index);
  // A prefix that is no dotted quad yields texts but no numbers.
  return std::nullopt;
}

QStringList TIPRange::ToStringList() const {
  QStringList Lista;
  Lista.reserve(qsizetype(FCount));
  for (std::uint64_t I = 0; I < FCount; ++I)
    Lista.append(At(I));
  return Lista;
}

QString TIPRange::Describe() const {
  if (FCount == 0)
    return {};
  if (FCount == 1)
    return At(0);
  return At(0) + QLatin1Char('-') + At(FCount - 1);
}

std::optional<std::uint32_t> TIPRange::ParseAddress(const QString &Text) {
  const QStringList Partes = Text.split(QLatin1Char('.'));
  if (Partes.size() != 4)
    return std::nullopt;
  std::uint32_t Numero = 0;
  for (const QString &Parte : Partes) {
    if (Parte.isEmpty() || Parte.size() > 3)
      return std::nullopt;
    for (const QChar C : Parte) {
      if (C < QLatin1Char('0') || C > QLatin1Char('9'))
        return std::nullopt;
    }
    // The digit loop has already refused signs and blanks, and three digits keep Valor under 1000.
    const int Valor = Parte.toInt();
    if (Valor > 255)
      return std::nullopt;
    Numero = (Numero << 8) | std::uint32_t(Valor);
  }
  return Numero;
}

QString TIPRange::FormatAddress(std::uint32_t Number) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(Number >> 24)
      .arg((Number >> 16) & 0xFF)
      .arg((Number >> 8) & 0xFF)
      .arg(Number & 0xFF);
}
