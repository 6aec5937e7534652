// Fixed drives of the POSIX platform, read from a mountinfo text and a sysfs tree made
// by the test; the demo's folder in their place when the demo names one.
#include "Platform.h"
#include "posix/Discos.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtGlobal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// SysfsFalso builds a small sysfs inside a temporary folder: each disk is a folder under
// devices/pci0/block holding a removable flag and one subfolder per partition, and
// dev/block/<major>:<minor> holds links to them. MontagensFixas can then go from a mountinfo
// device number to its disk.
class SysfsFalso {
public:
  // Raiz is filled in the body, after every member is built, so Pasta already exists here; the
  // tree is deleted with the object.
  SysfsFalso() { Raiz = Pasta.path().toStdString(); }

  // A disk with its removable flag and, optionally, partitions numbered from 1.
  void Disco(const std::string &Nome, const std::string &Numero, bool Removivel, int Particoes = 0) {
    const fs::path Dispositivo = fs::path(Raiz) / "devices" / "pci0" / "block" / Nome;
    fs::create_directories(Dispositivo);
    std::ofstream(Dispositivo / "removable") << (Removivel ? "1\n" : "0\n");
    // The whole disk takes minor 0, so Disco("vda", "254", ...) links dev/block/254:0 to
    // devices/pci0/block/vda.
    Ligar(Numero + ":0", Dispositivo);
    // Partition P takes minor P and a partition file holding P: vda with 4 partitions gives 254:1
    // to 254:4, pointing at vda/vda1 to vda/vda4.
    for (int P = 1; P <= Particoes; ++P) {
      const fs::path Particao = Dispositivo / (Nome + std::to_string(P));
      fs::create_directories(Particao);
      std::ofstream(Particao / "partition") << P << "\n";
      Ligar(Numero + ":" + std::to_string(P), Particao);
    }
  }

  std::string Raiz;

private:
  // create_directories does nothing when dev/block already exists, but create_symlink throws on a
  // name already taken, so each device number can be linked only once per tree.
  void Ligar(const std::string &Numero, const fs::path &Alvo) {
    fs::create_directories(fs::path(Raiz) / "dev" / "block");
    fs::create_symlink(Alvo, fs::path(Raiz) / "dev" / "block" / Numero);
  }
  QTemporaryDir Pasta;
};

// Linha formats one mountinfo line with parent id 1 and one optional field before the "-"
// separator. For example, Linha(21, "254:1", "/", "/", "rw,relatime", "ext4", "/dev/vda1") gives
// "21 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw".
std::string Linha(int Id, const std::string &Dispositivo, const std::string &RaizMontada,
                  const std::string &Ponto, const std::string &Opcoes, const std::string &Tipo,
                  const std::string &Origem, const std::string &OpcoesDoSistema = "rw") {
  return std::to_string(Id) + " 1 " + Dispositivo + " " + RaizMontada + " " + Ponto + " " + Opcoes +
         " shared:1 - " + Tipo + " " + Origem + " " + OpcoesDoSistema + "\n";
}

TEST(PlatformDiscos, OffersOnlyWholeLocalFileSystemsOnFixedDisks) {
  SysfsFalso Sys;
  Sys.Disco("vda", "254", false, 4);
  Sys.Disco("sdb", "8", true, 1);
  Sys.Disco("loop0", "7", false);
  Sys.Disco("sr0", "11", true);
  Sys.Disco("vdb", "253", false, 4);

  std::string Info;
  Info += Linha(20, "0:5", "/", "/proc", "rw", "proc", "proc");
  Info += Linha(21, "254:1", "/", "/", "rw,relatime", "ext4", "/dev/vda1");
  Info += Linha(22, "254:2", "/", "/home", "rw", "xfs", "/dev/vda2");
  Info += Linha(23, "8:1", "/", "/media/pendrive", "rw", "vfat", "/dev/sdb1");
  Info += Linha(24, "7:0", "/", "/snap/core", "ro", "squashfs", "/dev/loop0");
  Info += Linha(25, "0:30", "/", "/tmp", "rw", "tmpfs", "tmpfs");
  Info += Linha(26, "0:51", "/", "/mnt/rede", "rw", "nfs4", "servidor:/dados");
  Info += Linha(27, "254:3", "/", "/boot/efi", "rw", "vfat", "/dev/vda3");
  Info += Linha(28, "254:4", "/", "/mnt/meus\\040dados", "rw", "ext4", "/dev/vda4");
  // This line mounts the folder /run/netns of vda1, not its root, so it is not in the expected
  // list although 254:1 is also mounted at /.
  Info += Linha(29, "254:1", "/run/netns", "/run/netns", "rw", "ext4", "/dev/vda1");
  // 254:4 is already offered at /mnt/meus dados, and this second mount of the same partition is
  // absent from the result.
  Info += Linha(30, "254:4", "/", "/srv/copia", "rw", "ext4", "/dev/vda4");
  Info += Linha(31, "11:0", "/", "/media/cdrom", "ro", "iso9660", "/dev/sr0");
  Info += Linha(32, "254:0", "/", "/mnt/somente-leitura", "ro,relatime", "ext4", "/dev/vda");
  // btrfs subvolumes: the mounted folder is the subvolume itself, or a folder in it.
  Info += Linha(33, "253:1", "/@", "/opt", "rw", "btrfs", "/dev/vdb1", "rw,subvolid=256,subvol=/@");
  // subvol=root has no leading slash and still matches the mounted root /root, so /var counts as a
  // whole subvolume.
  Info += Linha(34, "253:2", "/root", "/var", "rw", "btrfs", "/dev/vdb2", "rw,ssd,subvol=root");
  // The mounted root /@srv/dados lies below the subvolume /@srv, so /srv/dados is left out.
  Info += Linha(35, "253:3", "/@srv/dados", "/srv/dados", "rw", "btrfs", "/dev/vdb3", "rw,subvol=/@srv");
  // The subvolume is the top one (/), while the mounted root /@x is a folder of it, so /mnt/x is
  // left out.
  Info += Linha(36, "253:4", "/@x", "/mnt/x", "rw", "btrfs", "/dev/vdb4", "rw,subvolid=5,subvol=/");

  const std::vector<std::string> Esperado = {"/", "/home/", "/mnt/meus dados/", "/opt/", "/var/"};
  EXPECT_EQ(Platform::MontagensFixas(Info, Sys.Raiz), Esperado);
}

// / is expected first although its line comes after /dados. 259:9 has no link in the fake tree, so
// /sumido is dropped, and the line that cannot be parsed is skipped without failing the call.
TEST(PlatformDiscos, RootComesFirstAndUnknownDevicesAreLeftOut) {
  SysfsFalso Sys;
  Sys.Disco("nvme0n1", "259", false, 2);
  std::string Info;
  Info += Linha(40, "259:2", "/", "/dados", "rw", "ext4", "/dev/nvme0n1p2");
  Info += Linha(41, "259:1", "/", "/", "rw", "ext4", "/dev/nvme0n1p1");
  Info += Linha(42, "259:9", "/", "/sumido", "rw", "ext4", "/dev/nvme0n1p9");
  Info += "linha sem sentido\n";
  const std::vector<std::string> Esperado = {"/", "/dados/"};
  EXPECT_EQ(Platform::MontagensFixas(Info, Sys.Raiz), Esperado);
}

// The only disk is removable, and the overlay at / has device 0:20 with no sysfs link, so nothing
// qualifies.
TEST(PlatformDiscos, NoFixedDiskGivesAnEmptyList) {
  SysfsFalso Sys;
  Sys.Disco("sdc", "8", true, 1);
  const std::string Info = Linha(1, "8:1", "/", "/media/x", "rw", "vfat", "/dev/sdc1") +
                           Linha(2, "0:20", "/", "/", "rw", "overlay", "overlay");
  EXPECT_TRUE(Platform::MontagensFixas(Info, Sys.Raiz).empty());
}

// Null, empty and relative values give nullopt. An absolute path comes back with exactly one
// trailing slash, and its spaces are kept.
TEST(PlatformDiscos, TheDemoFolderIsTheOneDriveOnlyWhenAbsolute) {
  const struct {
    const char *Valor;
    std::optional<std::string> Disco;
  } Casos[] = {{nullptr, std::nullopt},
               {"", std::nullopt},
               {"disco", std::nullopt},
               {"./disco/", std::nullopt},
               {"/tmp/kap-demo.Ab12/disco", "/tmp/kap-demo.Ab12/disco/"},
               {"/tmp/kap-demo.Ab12/disco/", "/tmp/kap-demo.Ab12/disco/"},
               {"/tmp/pasta com espaço", "/tmp/pasta com espaço/"}};
  // The value streamed into the message names the failing case; a null Valor is shown as "(none)".
  for (const auto &Caso : Casos)
    EXPECT_EQ(Platform::DiscoDaDemonstracao(Caso.Valor), Caso.Disco) << (Caso.Valor ? Caso.Valor : "(none)");
}

// While KAP_DEMO_DISCO is set, FixedDrives returns that folder alone; once it is unset, no drive
// may mention it. The guard unsets the variable even when the test leaves early.
TEST(PlatformDiscos, ThePlatformOffersTheDemoFolderAlone) {
  const QScopeGuard Restaurar([] { qunsetenv("KAP_DEMO_DISCO"); });
  qputenv("KAP_DEMO_DISCO", "/tmp/kap-demo.Ab12/disco");
  EXPECT_EQ(Platform::CreateNative()->FixedDrives(), std::vector<std::string>{"/tmp/kap-demo.Ab12/disco/"});
  qunsetenv("KAP_DEMO_DISCO");
  for (const std::string &Drive : Platform::CreateNative()->FixedDrives())
    EXPECT_EQ(Drive.find("kap-demo"), std::string::npos) << Drive;
}

} // namespace
