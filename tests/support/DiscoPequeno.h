// A small real file system for the tests of a full disk: a tmpfs of the given size,
// mounted by the test on a folder of its own and unmounted when it ends. Mounting needs
// root; elsewhere Motivo() says why there is none and the test skips.
//
//   DiscoPequeno Disco(8 << 20);
//   if (!Disco.Montado()) GTEST_SKIP() << Disco.Motivo().toStdString();
//   QString Pasta = Disco.Caminho(); // with a trailing '/'
#pragma once

#include <QString>
#include <QTemporaryDir>

class DiscoPequeno {
public:
  explicit DiscoPequeno(qint64 Bytes);
  ~DiscoPequeno();
  DiscoPequeno(const DiscoPequeno &) = delete;
  DiscoPequeno &operator=(const DiscoPequeno &) = delete;

  bool Montado() const { return FMontado; }
  QString Motivo() const { return FMotivo; }
  QString Caminho() const { return FPasta.path() + QLatin1Char('/'); }
  // Fills the file system up to the last byte with a file of its own.
  void Encher() const;
  // Fills it with another file of its own until about Livres bytes are left free (the
  // file system's blocks decide the last few).
  void EncherDeixando(qint64 Livres) const;
  // The bytes an unprivileged writer may still put there.
  qint64 Livre() const;

private:
  QTemporaryDir FPasta;
  bool FMontado = false;
  QString FMotivo;
};
