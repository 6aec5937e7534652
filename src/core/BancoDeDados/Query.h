// A result set read whole from the server by TDatabase::Get, positioned on its first
// row, owned by the caller.
// Values: NULL is an invalid QVariant; integers are qint64; DECIMAL and text are
// QString; DATE/DATETIME/TIMESTAMP are QDate/QDateTime; binary columns are QByteArray.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TQuery {
public:
  bool Active() const { return FActive; }
  bool IsEmpty() const { return FRows.empty(); }
  bool Eof() const { return FRow >= FRows.size(); }
  void First() { FRow = 0; }
  void Next() {
    if (FRow < FRows.size())
      ++FRow;
  }
  int RecordCount() const { return int(FRows.size()); }
  int FieldCount() const { return int(FNames.size()); }
  QString FieldName(int Index) const { return FNames.value(Index); }
  int FieldIndex(const QString &Name) const; // -1 when missing (case-insensitive)
  QVariant Field(int Index) const;           // of the current row; invalid at Eof
  QVariant FieldByName(const QString &Name) const;
  void Close();

private:
  friend class TDatabase;
  bool FActive = false;
  QStringList FNames;
  std::vector<std::vector<QVariant>> FRows;
  std::size_t FRow = 0;
};

using TQueryPtr = std::unique_ptr<TQuery>;
