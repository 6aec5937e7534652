// Where a terminal is installed, as one value: the drive the user picked, the
// installation root "SistemaKAP" on it, and under the root the terminal folder named by
// the kind of server. Every part of the program that needs one of the three asks here,
// so the names are put together in one place.
#pragma once

#include "Types/Servidores.h"

#include <QString>
#include <QStringList>

class TLocalInstalacao {
public:
  // No drive chosen yet.
  TLocalInstalacao() = default;
  // Drive is a drive root as the system lists it ("D:\", "/mnt/dados"); a missing
  // trailing separator is supplied where the root is built.
  explicit TLocalInstalacao(const QString &Drive);
  // A root given as it is (the command line's, absolute, with its final separator),
  // not built on a drive: Drive is empty.
  static TLocalInstalacao DaRaiz(const QString &Raiz);

  bool Vazio() const { return FDrive.isEmpty() && FRaiz.isEmpty(); }
  const QString &Drive() const { return FDrive; }
  // The installation root, Drive followed by "SistemaKAP" and a separator (or the root
  // given to DaRaiz); empty when no drive was chosen.
  QString Raiz() const;
  // The terminal folder under this root (no trailing separator).
  QString PastaTerminal(TTipoServidor Tipo) const { return PastaTerminal(Raiz(), Tipo); }

  // The terminal folder under a root given as it is (the command-line installer takes
  // the root itself): "SistemaKAP_esc" for an office server, "SistemaKAP_ret" for any
  // other. Raiz ends with a separator.
  static QString PastaTerminal(const QString &Raiz, TTipoServidor Tipo);
  // The fixed drives a terminal can go on, as the system lists them, the system's
  // first. Asking may take long (a drive that does not answer).
  static QStringList Drives();
  // Whether the installation root Raiz is a folder now.
  static bool RaizExiste(const QString &Raiz);
  // Makes the installation root Raiz where it is missing, through the safe-file module
  // (a link planted on the way is refused, never followed), with the running user's
  // owner and mode 0755; with Acima also every folder missing above it (a root typed on
  // the command line), else only its last level (the wizard's root sits on a drive that
  // must be there). When Raiz is not a folder afterwards, raises EInOutError with the
  // reason in Portuguese ("\"/srv/x\" é um arquivo, não uma pasta."), for the user to
  // read. Both front ends make the root here.
  static void CriarRaiz(const QString &Raiz, bool Acima);
  // The root's folder name on every drive.
  static QString NomeRaiz() { return QStringLiteral("SistemaKAP"); }

  bool operator==(const TLocalInstalacao &) const = default;

private:
  QString FDrive;
  QString FRaiz; // DaRaiz's
};
