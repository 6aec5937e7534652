// The runtime folder of the elevated wizard: a private folder of the running user, never
// the desktop user's folder and never a link or folder another user placed in /tmp.
#include "PastaDeExecucao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps the variables the test changes and gives them back.
class Ambiente {
public:
  Ambiente() {
    for (const char *Nome : Nomes)
      FAntes.push_back(qEnvironmentVariableIsSet(Nome) ? std::optional<QByteArray>(qgetenv(Nome))
                                                       : std::nullopt);
  }
  ~Ambiente() {
    for (std::size_t I = 0; I < std::size(Nomes); ++I) {
      if (FAntes[I])
        qputenv(Nomes[I], *FAntes[I]);
      else
        qunsetenv(Nomes[I]);
    }
  }

private:
  static constexpr const char *Nomes[] = {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "TMPDIR"};
  std::vector<std::optional<QByteArray>> FAntes;
};

QString Nome() {
  const passwd *P = getpwuid(geteuid());
  return P ? QString::fromLocal8Bit(P->pw_name) : QString::number(geteuid());
}

bool Privada(const QString &Pasta) {
  struct stat E {};
  return lstat(QFile::encodeName(Pasta).constData(), &E) == 0 && S_ISDIR(E.st_mode) &&
         E.st_uid == geteuid() && (E.st_mode & 0777) == 0700;
}

class PastaDeExecucao : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Temp.isValid());
    qputenv("TMPDIR", Temp.path().toLocal8Bit());
    const QString RunUser = QStringLiteral("/run/user/%1").arg(geteuid());
    Esperada = Privada(RunUser) ? RunUser : Temp.path() + "/runtime-" + Nome();
  }
  Ambiente Guardado;
  QTemporaryDir Temp;
  QString Esperada;
};

TEST_F(PastaDeExecucao, KeepsAPrivateFolderOfTheRunningUser) {
  const QString Propria = Temp.path() + "/propria";
  ASSERT_TRUE(QDir().mkpath(Propria));
  ASSERT_EQ(chmod(QFile::encodeName(Propria).constData(), 0700), 0);
  qputenv("XDG_RUNTIME_DIR", Propria.toLocal8Bit());
  qputenv("WAYLAND_DISPLAY", "wayland-0");
  EXPECT_EQ(QString::fromStdString(Platform::PrepararPastaDeExecucao()), Propria);
  EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), Propria.toLocal8Bit());
  EXPECT_EQ(qgetenv("WAYLAND_DISPLAY"), "wayland-0");
}

// What the elevated wizard gets from the desktop: a folder that is not its own (here
// one open to others), or nothing at all. The Wayland display keeps its place.
TEST_F(PastaDeExecucao, ReplacesAFolderThatIsNotPrivateOrMissing) {
  const QString Aberta = Temp.path() + "/aberta";
  ASSERT_TRUE(QDir().mkpath(Aberta));
  ASSERT_EQ(chmod(QFile::encodeName(Aberta).constData(), 0755), 0);
  const struct {
    std::optional<QString> Xdg;
    QByteArray WaylandAntes, WaylandDepois;
  } Casos[] = {{Aberta, "wayland-1", (Aberta + "/wayland-1").toLocal8Bit()},
               {Aberta, "/run/outro/wayland-9", "/run/outro/wayland-9"},
               {std::nullopt, "wayland-1", "wayland-1"}};
  for (const auto &Caso : Casos) {
    if (Caso.Xdg)
      qputenv("XDG_RUNTIME_DIR", Caso.Xdg->toLocal8Bit());
    else
      qunsetenv("XDG_RUNTIME_DIR");
    qputenv("WAYLAND_DISPLAY", Caso.WaylandAntes);
    EXPECT_EQ(QString::fromStdString(Platform::PrepararPastaDeExecucao()), Esperada);
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), Esperada.toLocal8Bit());
    EXPECT_TRUE(Privada(Esperada));
    EXPECT_EQ(qgetenv("WAYLAND_DISPLAY"), Caso.WaylandDepois);
  }
}

// Someone else's link (or folder) under the wanted name in the shared temporary folder
// is never taken; the variable then stays as it was.
TEST_F(PastaDeExecucao, NeverTakesALinkInTheTemporaryFolder) {
  if (Esperada.startsWith("/run/user/"))
    GTEST_SKIP() << "this user has /run/user/" << geteuid() << "; the temporary folder is not used";
  const QString Alvo = Temp.path() + "/alvo";
  ASSERT_TRUE(QDir().mkpath(Alvo));
  ASSERT_EQ(chmod(QFile::encodeName(Alvo).constData(), 0700), 0);
  ASSERT_TRUE(QFile::link(Alvo, Esperada));
  qputenv("XDG_RUNTIME_DIR", "/nao/existe");
  EXPECT_EQ(Platform::PrepararPastaDeExecucao(), std::string());
  EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), "/nao/existe");
}

} // namespace
