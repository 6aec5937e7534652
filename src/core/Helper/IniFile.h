// Windows profile (INI) files: sections and keys matched without regard to case;
// a written value replaces only its key and keeps every other section, key and line;
// new keys go to the end of their section, new sections to the end of the file;
// CRLF line ends; ANSI text. Every write rewrites the file at once.
#pragma once

#include <QString>
#include <QStringList>

class TIniFile {
public:
  explicit TIniFile(QString FileName);

  const QString &FileName() const { return FFileName; }
  QString ReadString(const QString &Section, const QString &Key, const QString &Default) const;
  qint32 ReadInteger(const QString &Section, const QString &Key, qint32 Default) const;
  bool ValueExists(const QString &Section, const QString &Key) const;
  QStringList ReadSections() const;
  QStringList ReadSection(const QString &Section) const; // key names
  // Raise EInOutError when the file cannot be written.
  void WriteString(const QString &Section, const QString &Key, const QString &Value);
  void WriteInteger(const QString &Section, const QString &Key, qint32 Value);

private:
  QString FFileName;
};
