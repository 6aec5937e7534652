#include "posix/Discos.h"
#include "posix/PosixPlatform.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace Platform {
namespace {

struct TMontagem {
  std::string Dispositivo; // "major:minor"
  std::string Raiz;        // folder of the file system mounted here
  std::string Ponto;       // mount point
  std::string Opcoes;      // per-mount options
  std::string Tipo;        // file system type
  std::string Origem;      // mount source, e.g. /dev/sda1
  std::string Super;       // options of the file system, e.g. "rw,subvol=/@"
};

// File systems that live on a local disk.
const std::set<std::string> &TiposDeDisco() {
  static const std::set<std::string> Tipos = {"ext2",  "ext3",     "ext4",    "xfs",      "btrfs",   "vfat",
                                              "msdos", "exfat",    "ntfs",    "ntfs3",    "fuseblk", "f2fs",
                                              "jfs",   "reiserfs", "hfsplus", "bcachefs", "nilfs2",  "ufs"};
  return Tipos;
}

// Block devices that are never a fixed disk: RAM disks, loop files, optical drives,
// floppies and network block devices.
bool DispositivoExcluido(const std::string &Nome) {
  for (const char *Prefixo : {"loop", "ram", "zram", "sr", "fd", "nbd", "rbd"}) {
    if (Nome.rfind(Prefixo, 0) == 0)
      return true;
  }
  return false;
}

// Undoes the octal escapes of mountinfo (\040 for a blank, and so on).
std::string Desescapar(const std::string &Texto) {
  std::string Saida;
  for (std::size_t I = 0; I < Texto.size(); ++I) {
    if (Texto[I] == '\\' && I + 3 < Texto.size() && std::isdigit(static_cast<unsigned char>(Texto[I + 1])) &&
        std::isdigit(static_cast<unsigned char>(Texto[I + 2])) &&
        std::isdigit(static_cast<unsigned char>(Texto[I + 3]))) {
      Saida += char(std::stoi(Texto.substr(I + 1, 3), nullptr, 8));
      I += 3;
    } else {
      Saida += Texto[I];
    }
  }
  return Saida;
}

bool LerLinha(const std::string &Linha, TMontagem &M) {
  std::istringstream Campos(Linha);
  std::string Id, Pai, Campo;
  if (!(Campos >> Id >> Pai >> M.Dispositivo >> M.Raiz >> M.Ponto >> M.Opcoes))
    return false;
  while (Campos >> Campo && Campo != "-") {
  }
  if (Campo != "-" || !(Campos >> M.Tipo >> M.Origem))
    return false;
  Campos >> M.Super;
  M.Raiz = Desescapar(M.Raiz);
  M.Ponto = Desescapar(M.Ponto);
  M.Origem = Desescapar(M.Origem);
  return true;
}

bool SomenteLeitura(const std::string &Opcoes) {
  std::istringstream Lista(Opcoes);
  std::string Opcao;
  while (std::getline(Lista, Opcao, ','))
    if (Opcao == "ro")
      return true;
  return false;
}

// The btrfs subvolume named in the file system options ("subvol=/@"), or "".
std::string Subvolume(const std::string &Super) {
  std::istringstream Lista(Super);
  std::string Opcao;
  const std::string Prefixo = "subvol=";
  while (std::getline(Lista, Opcao, ','))
    if (Opcao.rfind(Prefixo, 0) == 0) {
      const std::string Nome = Desescapar(Opcao.substr(Prefixo.size()));
      return Nome.rfind('/', 0) == 0 ? Nome : "/" + Nome;
    }
  return {};
}

// The whole file system is mounted here: its root, or, on btrfs, the root of the
// subvolume mounted (Fedora and openSUSE mount "/" and /home so). A folder inside
// either is a bind mount and is left out.
bool MontagemInteira(const TMontagem &M) {
  return M.Raiz == "/" || (M.Tipo == "btrfs" && M.Raiz == Subvolume(M.Super));
}

bool NaPastaDeBoot(const std::string &Ponto) { return Ponto == "/boot" || Ponto.rfind("/boot/", 0) == 0; }

// The "major:minor" of the block device under a mount: the one mountinfo gives, or,
// for file systems with an anonymous device number (btrfs, fuseblk), the source's.
std::string DispositivoDeBloco(const TMontagem &M) {
  if (M.Dispositivo.rfind("0:", 0) != 0)
    return M.Dispositivo;
  struct stat S {};
  if (M.Origem.rfind("/dev/", 0) == 0 && stat(M.Origem.c_str(), &S) == 0 && S_ISBLK(S.st_mode))
    return std::to_string(major(S.st_rdev)) + ":" + std::to_string(minor(S.st_rdev));
  return {};
}

std::string LerPrimeiraLinha(const std::filesystem::path &Arquivo) {
  std::ifstream F(Arquivo);
  std::string Linha;
  std::getline(F, Linha);
  return Linha;
}

// A block device is fixed when sysfs knows it, it is not of an excluded kind and
// neither it nor (for a partition) its disk is marked removable.
bool DispositivoFixo(const std::string &SysRoot, const std::string &Dispositivo) {
  namespace fs = std::filesystem;
  std::error_code Erro;
  const fs::path Caminho = fs::canonical(fs::path(SysRoot) / "dev" / "block" / Dispositivo, Erro);
  if (Erro)
    return false;
  fs::path Disco = Caminho;
  if (fs::exists(Caminho / "partition", Erro))
    Disco = Caminho.parent_path();
  if (DispositivoExcluido(Caminho.filename().string()) || DispositivoExcluido(Disco.filename().string()))
    return false;
  const std::string Removivel = LerPrimeiraLinha(Disco / "removable");
  return Removivel == "0";
}

} // namespace

std::vector<std::string> MontagensFixas(const std::string &MountInfo, const std::string &SysRoot) {
  std::vector<std::string> Pontos;
  std::set<std::string> Dispositivos;
  std::istringstream Linhas(MountInfo);
  std::string Linha;
  while (std::getline(Linhas, Linha)) {
    TMontagem M;
    if (!LerLinha(Linha, M) || !MontagemInteira(M) || !TiposDeDisco().count(M.Tipo) ||
        SomenteLeitura(M.Opcoes) || NaPastaDeBoot(M.Ponto))
      continue;
    const std::string Dispositivo = DispositivoDeBloco(M);
    if (Dispositivo.empty() || !DispositivoFixo(SysRoot, Dispositivo))
      continue;
    if (!Dispositivos.insert(Dispositivo).second)
      continue; // the same file system seen through a second mount point
    Pontos.push_back(M.Ponto == "/" ? M.Ponto : M.Ponto + "/");
  }
  std::sort(Pontos.begin(), Pontos.end(), [](const std::string &A, const std::string &B) {
    if (A == "/" || B == "/")
      return A == "/" && B != "/";
    return A < B;
  });
  return Pontos;
}

std::optional<std::string> DiscoDaDemonstracao(const char *Valor) {
  if (Valor == nullptr || Valor[0] != '/')
    return std::nullopt;
  std::string Pasta(Valor);
  if (Pasta.back() != '/')
    Pasta += '/';
  return Pasta;
}

std::vector<std::string> TPosixPlatform::FixedDrives() {
  if (const std::optional<std::string> Demonstracao = DiscoDaDemonstracao(std::getenv("KAP_DEMO_DISCO")))
    return {*Demonstracao};
  std::ifstream F("/proc/self/mountinfo");
  std::ostringstream Texto;
  Texto << F.rdbuf();
  return MontagensFixas(Texto.str(), "/sys");
}

} // namespace Platform
