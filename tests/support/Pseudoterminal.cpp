#include "support/Pseudoterminal.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace Pseudoterminal {

namespace {
// Reads what the terminal has for us; false once nothing more can come (EIO: every
// holder of the other end is gone) or nothing came within Espera.
bool Ler(int Mestre, QByteArray &Tela, int Espera) {
  pollfd P{Mestre, POLLIN, 0};
  if (poll(&P, 1, Espera) != 1)
    return false;
  char Buffer[4096];
  const ssize_t N = read(Mestre, Buffer, sizeof(Buffer));
  if (N <= 0)
    return false;
  Tela.append(Buffer, N);
  return true;
}
} // namespace

TSaida Executar(const QString &Programa, const QStringList &Argumentos, const QProcessEnvironment &Ambiente,
                int LimiteMs) {
  TSaida S;
  const int Mestre = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (Mestre < 0 || grantpt(Mestre) != 0 || unlockpt(Mestre) != 0) {
    if (Mestre >= 0)
      close(Mestre);
    return S;
  }
  const QByteArray NomeEscravo = ptsname(Mestre);
  const int Escravo = open(NomeEscravo.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (Escravo < 0) {
    close(Mestre);
    return S;
  }
  QProcess P;
  P.setProcessEnvironment(Ambiente);
  P.setStandardInputFile(QProcess::nullDevice());
  P.setProcessChannelMode(QProcess::SeparateChannels);
  // In the child, between fork and exec: only dup2, which is safe there.
  P.setChildProcessModifier([Escravo] { dup2(Escravo, STDERR_FILENO); });
  P.start(Programa, Argumentos);
  close(Escravo); // from now on only the program (and what it starts) holds it
  QByteArray Tela;
  if (P.waitForStarted(30000)) {
    const QDeadlineTimer Limite(LimiteMs);
    while (P.state() != QProcess::NotRunning && !Limite.hasExpired()) {
      Ler(Mestre, Tela, 50);
      P.waitForFinished(0); // also takes in what came on standard output
    }
    if (P.state() != QProcess::NotRunning) {
      P.kill();
      P.waitForFinished(5000);
    } else if (P.exitStatus() == QProcess::NormalExit) {
      S.Status = P.exitCode();
    }
    while (Ler(Mestre, Tela, 100)) {
    }
  }
  close(Mestre);
  S.Saida = QString::fromUtf8(P.readAllStandardOutput());
  S.Terminal = QString::fromUtf8(Tela);
  return S;
}

} // namespace Pseudoterminal
