// Reading and writing whole files in tests, and the system fonts and Wine libraries
// that packages use.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

namespace ArquivosDeTeste {

// The bytes of the file, or "<ausente>" when it cannot be read (so a comparison says so).
inline QByteArray Ler(const QString &Caminho) {
  QFile F(Caminho);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<ausente>");
}

inline void Gravar(const QString &Caminho, const QByteArray &Bytes) {
  QFile F(Caminho);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(Bytes);
}

// A Liberation font file of the system, as a package's font.
inline QByteArray FonteDoSistema(const char *Nome) {
  return Ler(
      QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                             QStringLiteral("fonts/truetype/liberation/") + QString::fromLatin1(Nome)));
}

} // namespace ArquivosDeTeste
