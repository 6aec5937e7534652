/*
 * Reads columns of the current row by position or case-insensitive name; a missing name or Eof
 * gives an invalid QVariant.
 */
#include "BancoDeDados/Query.h"

int TQuery::FieldIndex(const QString &Name) const {
  for (int I = 0; I < FNames.size(); ++I) {
    if (FNames[I].compare(Name, Qt::CaseInsensitive) == 0)
      return I;
  }
  return -1;
}

QVariant TQuery::Field(int Index) const {
  if (Eof() || Index < 0 || Index >= FieldCount())
    return QVariant();
  return FRows[FRow][std::size_t(Index)];
}

// A missing name gives -1, which Field rejects.
QVariant TQuery::FieldByName(const QString &Name) const { return Field(FieldIndex(Name)); }

void TQuery::Close() {
  FActive = false;
  FNames.clear();
  FRows.clear();
  FRow = 0;
}
