#include "posix/ComoUsuario.h"
#include "posix/PosixPlatform.h"
#include "posix/Relancamento.h"
#include "posix/Spawn.h"
#include "posix/UsuarioDesktop.h"

#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <limits.h>
#include <sstream>
#include <unistd.h>

namespace Platform {
namespace {
std::string LerArquivo(const char *Caminho) {
  std::ifstream F(Caminho, std::ios::binary);
  std::ostringstream S;
  S << F.rdbuf();
  return S.str();
}
} // namespace

std::string TPosixPlatform::ExecutablePath() {
  char Buffer[PATH_MAX + 1] = {};
  const ssize_t N = readlink("/proc/self/exe", Buffer, PATH_MAX);
  return N > 0 ? std::string(Buffer, std::size_t(N)) : std::string();
}

std::string TPosixPlatform::ExecutableDir() {
  const std::string Caminho = ExecutablePath();
  const std::size_t Barra = Caminho.rfind('/');
  return Barra == std::string::npos ? std::string("./") : Caminho.substr(0, Barra + 1);
}

std::string TPosixPlatform::RawCommandLine() {
  // The program path in double quotes, then each argument after one space.
  std::string Linha = "\"" + ExecutablePath() + "\"";
  const std::string Bruto = LerArquivo("/proc/self/cmdline");
  std::size_t Inicio = Bruto.find('\0'); // skip argv[0]
  while (Inicio != std::string::npos && Inicio + 1 < Bruto.size()) {
    const std::size_t Fim = Bruto.find('\0', Inicio + 1);
    Linha += ' ';
    Linha += Bruto.substr(Inicio + 1, (Fim == std::string::npos ? Bruto.size() : Fim) - Inicio - 1);
    Inicio = Fim;
  }
  return Linha;
}

std::string TPosixPlatform::DesktopPath() {
  std::string Pasta;
  if (AgindoPorOutroUsuario()) {
    // Run with sudo: the desktop of the person who asked, not root's. Their settings are
    // read with their rights: root opens nothing in their home (a FIFO there would hang
    // it). What the folder names is their word, and so is written only as them.
    const TUsuarioDesktop &U = UsuarioDesktopAtual();
    Pasta = PastaDesktopDe(LerComo(&U, U.Home + "/.config/user-dirs.dirs", 64 * 1024).value_or(std::string()),
                           U.Home);
    if (Pasta.empty())
      Pasta = U.Home + "/Desktop";
  } else {
    Pasta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
  }
  if (Pasta.empty())
    return Pasta;
  if (Pasta.back() != '/')
    Pasta += '/';
  return Pasta;
}

bool TPosixPlatform::RunAsAdmin(const std::string &FileName, const std::string &Parameters) {
  return SpawnDetached(
      ComandoRelancamento(FileName, Parameters, FindProgram("pkexec"), geteuid() == 0, PoliticaInstalada()));
}

bool TPosixPlatform::IsDebuggerPresent() {
  std::istringstream Status(LerArquivo("/proc/self/status"));
  std::string Linha;
  while (std::getline(Status, Linha)) {
    if (Linha.rfind("TracerPid:", 0) == 0)
      return std::atoi(Linha.c_str() + 10) != 0;
  }
  return false;
}

} // namespace Platform
