// A real ordinary user for the tests that check what a root run does for the person at
// the desktop: made with useradd when the test starts (a unique name, its own group, no
// login shell, the home folder given, made and owned by the user), removed with
// userdel when it ends, after its processes are gone. Needs root and the passwd tools;
// elsewhere Motivo() says why there is none and the test skips.
//
//   QTemporaryDir Pasta;
//   UsuarioDeTeste Usuario(Pasta);         // home: Pasta/casa
//   if (!Usuario.Pronto()) GTEST_SKIP() << Usuario.Motivo().toStdString();
//   Platform::GravarComo(&Usuario.Desktop(), ...);
#pragma once

#include "posix/UsuarioDesktop.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

// What lstat says of a path, a link itself included; Uid -1 when there is nothing.
struct TEstadoArquivo {
  uid_t Uid = uid_t(-1);
  mode_t Tipo = 0; // S_IFREG, S_IFLNK, S_IFIFO...
  mode_t Modo = 0; // permission bits
};
TEstadoArquivo EstadoDe(const QString &Caminho);
// Every entry of a folder, hidden ones included, by name.
QStringList Entradas(const QString &Pasta);

class UsuarioDeTeste {
public:
  // The home folder is Pasta/casa; Pasta is made reachable by every user to get there.
  explicit UsuarioDeTeste(const QTemporaryDir &Pasta);
  ~UsuarioDeTeste();
  UsuarioDeTeste(const UsuarioDeTeste &) = delete;
  UsuarioDeTeste &operator=(const UsuarioDeTeste &) = delete;

  bool Criado() const { return FCriado; }
  bool Pronto() const { return FCriado && FUsuario.Uid != 0; } // made, with its home
  QString Motivo() const { return FMotivo; }
  const Platform::TUsuarioDesktop &Desktop() const { return FUsuario; }
  uid_t Uid() const { return FUsuario.Uid; }
  gid_t Gid() const { return FUsuario.Gid; }
  QString Nome() const { return QString::fromStdString(FUsuario.Nome); }
  QString Home() const { return QString::fromStdString(FUsuario.Home); }

  // Makes Caminho (and the folders up to it that are missing) the user's.
  bool DarPasta(const QString &Caminho) const;
  // The folder Relativa under the home, made with what is missing up to it, all the
  // user's; with a trailing '/', "" when it could not be made.
  QString CriarPasta(const QString &Relativa) const;
  // Runs Programa with Argumentos as the user (setpriv), in Ambiente ("NAME=value", only
  // those); its exit status, -1 when it did not end within LimiteMs.
  int Executar(const QString &Programa, const QStringList &Argumentos, const QStringList &Ambiente = {},
               int LimiteMs = 60000) const;
  // Starts Programa as the user in Processo, not awaited (setpriv becomes the program:
  // killing Processo kills it).
  void Iniciar(QProcess &Processo, const QString &Programa, const QStringList &Argumentos,
               const QStringList &Ambiente = {}) const;
  // True once no process of the user runs any more (waits up to LimiteMs). The user
  // goes at the end of the test all the same; a test checks this in its TearDown.
  bool SemProcessos(int LimiteMs = 20000) const;

private:
  // setpriv's arguments that run Programa as the user.
  QStringList ComoUsuario(const QString &Programa, const QStringList &Argumentos) const;

  bool FCriado = false;
  QString FMotivo;
  Platform::TUsuarioDesktop FUsuario;
};

// A test with a user of its own, whose home is in the test's fresh folder Pasta: skipped
// where no user can be made; at its end no process of the user may still run. A
// derived SetUp calls this one first and stops when the test is skipped.
class TesteComUsuario : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  QTemporaryDir Pasta;
  std::optional<UsuarioDeTeste> Usuario;
};
