// Windows profile (INI) files: sections and keys matched without regard to case;
// a written value replaces only its key and keeps every other section, key and line;
// new keys go to the end of their section, new sections to the end of the file;
// CRLF line ends; ANSI text. Every write rewrites the file at once.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class TIniFile {
public:
  explicit TIniFile(QString FileName);
  // A profile held in memory, starting from Conteudo (the bytes of a file); the
  // writes change only Conteudo(), which the caller stores where and how it must.
  static TIniFile EmMemoria(const QByteArray &Conteudo = QByteArray());
  QByteArray Conteudo() const;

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
  QStringList Linhas() const;
  void Gravar(const QStringList &Linhas);

  QString FFileName;
  std::shared_ptr<QStringList> FMemoria;
};
