/*
 * Gives full-disk tests a real, tiny file system. Outside Windows, the constructor mounts a tmpfs
 * of the requested size over its own temporary folder, but only as root; otherwise it stores in
 * FMotivo why it could not. The destructor detaches that mount. Encher and EncherDeixando write
 * zero-filled files into the mount, and EncherDeixando measures the room left with Livre. On
 * Windows nothing is mounted and every helper does nothing.
 */
#include "support/DiscoPequeno.h"

#ifdef _WIN32

// Windows has no file system a test can make and mount on the spot.
DiscoPequeno::DiscoPequeno(qint64) {
  FMotivo = QStringLiteral("a small file system is mounted on Linux only");
}
DiscoPequeno::~DiscoPequeno() = default;
void DiscoPequeno::Encher() const {}
void DiscoPequeno::EncherDeixando(qint64) const {}
qint64 DiscoPequeno::Livre() const { return 0; }

#else

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

DiscoPequeno::DiscoPequeno(qint64 Bytes) {
  if (geteuid() != 0) {
    FMotivo = QStringLiteral("mounting a small file system needs root");
    return;
  }
  // For 8 << 20 bytes the options read size=8388608,mode=0755.
  const QByteArray Opcoes = "size=" + QByteArray::number(Bytes) + ",mode=0755";
  if (mount("tmpfs", FPasta.path().toUtf8().constData(), "tmpfs", MS_NOSUID | MS_NODEV, Opcoes.constData()) !=
      0) {
    FMotivo = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromUtf8(std::strerror(errno));
    return;
  }
  FMontado = true;
}

DiscoPequeno::~DiscoPequeno() {
  if (FMontado)
    umount2(FPasta.path().toUtf8().constData(), MNT_DETACH);
}

void DiscoPequeno::Encher() const {
  const int Fd = open((Caminho() + QStringLiteral(".enchimento")).toUtf8().constData(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (Fd < 0)
    return;
  static const char Bloco[4096] = {};
  while (write(Fd, Bloco, sizeof(Bloco)) > 0) {
  }
  // The whole-block loop ends at the first write that fails; single bytes then take the remainder
  // that is smaller than a block.
  while (write(Fd, Bloco, 1) > 0) {
  }
  close(Fd);
}

qint64 DiscoPequeno::Livre() const {
  struct statvfs Estado {};
  if (statvfs(FPasta.path().toUtf8().constData(), &Estado) != 0)
    return -1;
  return qint64(Estado.f_bavail) * qint64(Estado.f_frsize);
}

void DiscoPequeno::EncherDeixando(qint64 Livres) const {
  // The static counter gives every call, across all instances, a new file name, so earlier
  // fillings stay in place.
  static int Arquivos = 0;
  const int Fd = open((Caminho() + QStringLiteral(".enchimento-%1").arg(++Arquivos)).toUtf8().constData(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (Fd < 0)
    return;
  static const char Bloco[65536] = {};
  // Room is measured only once. When it is already at or below Livres, the new file stays empty.
  for (qint64 Falta = Livre() - Livres; Falta > 0;) {
    const ssize_t N = write(Fd, Bloco, size_t(qMin<qint64>(Falta, qint64(sizeof(Bloco)))));
    if (N <= 0)
      break;
    Falta -= N;
  }
  close(Fd);
}

#endif
