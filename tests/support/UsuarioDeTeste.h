// A real ordinary user for the tests that check what a root run does for the person at
// the desktop: made with useradd when the test starts (a unique name, its own group, no
// login shell, the home folder given, made and owned by the user), removed with
// userdel when it ends, after its processes are gone. Needs root and the passwd tools;
// elsewhere Motivo() says why there is none and the test skips.
//
//   UsuarioDeTeste Usuario(Pasta.path() + "/casa");
//   if (!Usuario.Criado()) GTEST_SKIP() << Usuario.Motivo().toStdString();
//   Platform::GravarComo(&Usuario.Desktop(), ...);
#pragma once

#include "posix/UsuarioDesktop.h"

#include <QString>
#include <QStringList>

class UsuarioDeTeste {
public:
  explicit UsuarioDeTeste(const QString &Home);
  ~UsuarioDeTeste();
  UsuarioDeTeste(const UsuarioDeTeste &) = delete;
  UsuarioDeTeste &operator=(const UsuarioDeTeste &) = delete;

  bool Criado() const { return FCriado; }
  QString Motivo() const { return FMotivo; }
  const Platform::UsuarioDesktop &Desktop() const { return FUsuario; }
  uid_t Uid() const { return FUsuario.Uid; }
  gid_t Gid() const { return FUsuario.Gid; }
  QString Nome() const { return QString::fromStdString(FUsuario.Nome); }
  QString Home() const { return QString::fromStdString(FUsuario.Home); }

  // Makes Caminho (and the folders up to it that are missing) the user's.
  bool DarPasta(const QString &Caminho) const;
  // Runs Programa with Argumentos as the user (setpriv), in Ambiente ("NAME=value", only
  // those); its exit status, -1 when it did not end within LimiteMs.
  int Executar(const QString &Programa, const QStringList &Argumentos, const QStringList &Ambiente = {},
               int LimiteMs = 60000) const;
  // True once no process of the user runs any more (waits up to LimiteMs).
  bool SemProcessos(int LimiteMs = 20000) const;

private:
  bool FCriado = false;
  QString FMotivo;
  Platform::UsuarioDesktop FUsuario;
};
