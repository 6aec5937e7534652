// The ":name" parameter markers of a statement. The statement goes to the server as a
// prepared statement with a "?" in place of each marker; the values are bound in the
// order in which the markers appear (a name used twice is two parameters).
// Text inside quotes ('...', "..."), back-ticks and comments ("-- ", "#", "/* */") is
// never a marker, and "::" is left as it stands.
#pragma once

#include <QString>
#include <QStringList>

struct TSqlParametros {
  QString Sql;       // the statement with "?" in place of every marker
  QStringList Nomes; // the markers' names, without the colon, in order of appearance

  static TSqlParametros Converter(const QString &Sql);
};
