// A range of addresses to search, described without one text per address: a run of
// consecutive IPv4 numbers, or a prefix text followed by the numbers 0 to 255 (the
// 256-address range of the local address, whose prefix need not be a dotted quad).
// A /8 of 16.7 million addresses costs a few bytes; ToStringList builds the list
// form for the callers that want it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class TIPRange {
public:
  TIPRange() = default; // empty

  // Count consecutive addresses from First (Count may reach 2^32 - First).
  static TIPRange Numbers(std::uint32_t First, std::uint64_t Count);
  // Prefix followed by 0, 1, ... Count - 1 (Count at most 256).
  static TIPRange Prefixed(const QString &Prefix, int Count = 256);

  std::uint64_t Count() const { return FCount; }
  bool IsEmpty() const { return FCount == 0; }
  QString At(std::uint64_t Index) const; // dotted quad or prefixed text
  // The address of entry Index as a number, when the entry is a dotted quad.
  std::optional<std::uint32_t> NumberAt(std::uint64_t Index) const;
  QStringList ToStringList() const;
  QString Describe() const; // "first-last", "first" or "" for an empty range
  bool operator==(const TIPRange &) const = default;

  // Strict dotted quad: four decimal parts of one to three digits, each 0 to 255.
  static std::optional<std::uint32_t> ParseAddress(const QString &Text);
  static QString FormatAddress(std::uint32_t Number);

private:
  QString FPrefix;                            // prefixed form only
  std::optional<std::uint32_t> FPrefixNumber; // prefix "a.b.c." as a number, when it is one
  bool FPrefixed = false;
  std::uint32_t FFirst = 0;
  std::uint64_t FCount = 0;
};
