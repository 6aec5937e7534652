#include "support/Pseudoterminal.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Pseudoterminal {

TSessao::TSessao(const QString &Programa, const QStringList &Argumentos, const QProcessEnvironment &Ambiente,
                 int Colunas) {
  FMestre = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (FMestre < 0 || grantpt(FMestre) != 0 || unlockpt(FMestre) != 0)
    return;
  const winsize Tamanho{24, static_cast<unsigned short>(Colunas), 0, 0};
  ioctl(FMestre, TIOCSWINSZ, &Tamanho);
  const QByteArray NomeEscravo = ptsname(FMestre);
  const int Escravo = open(NomeEscravo.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (Escravo < 0)
    return;
  FProcesso.setProcessEnvironment(Ambiente);
  FProcesso.setStandardInputFile(QProcess::nullDevice());
  FProcesso.setProcessChannelMode(QProcess::SeparateChannels);
  // In the child, between fork and exec: only dup2, which is safe there.
  FProcesso.setChildProcessModifier([Escravo] { dup2(Escravo, STDERR_FILENO); });
  FProcesso.start(Programa, Argumentos);
  close(Escravo); // from now on only the program (and what it starts) holds it
  FIniciada = FProcesso.waitForStarted(30000);
}

TSessao::~TSessao() {
  if (FProcesso.state() != QProcess::NotRunning) {
    FProcesso.kill();
    FProcesso.waitForFinished(5000);
  }
  if (FMestre >= 0)
    close(FMestre);
}

// Reads what the terminal has for us; false once nothing more can come (EIO: every
// holder of the other end is gone) or nothing came within Espera.
bool TSessao::Ler(int Espera) {
  if (FMestre < 0)
    return false;
  pollfd P{FMestre, POLLIN, 0};
  if (poll(&P, 1, Espera) != 1)
    return false;
  char Buffer[4096];
  const ssize_t N = read(FMestre, Buffer, sizeof(Buffer));
  if (N <= 0)
    return false;
  FTela.append(Buffer, N);
  return true;
}

bool TSessao::Aguardar(const QString &Texto, int LimiteMs) {
  const QByteArray Procurado = Texto.toUtf8();
  const QDeadlineTimer Limite(LimiteMs);
  while (!FTela.contains(Procurado) && !Limite.hasExpired()) {
    if (!Ler(50) && FProcesso.state() == QProcess::NotRunning && !Ler(100))
      break;
    FProcesso.waitForFinished(0); // also takes in what came on standard output
  }
  return FTela.contains(Procurado);
}

TSaida TSessao::Terminar(int LimiteMs) {
  TSaida S;
  if (FIniciada) {
    const QDeadlineTimer Limite(LimiteMs);
    while (FProcesso.state() != QProcess::NotRunning && !Limite.hasExpired()) {
      Ler(50);
      FProcesso.waitForFinished(0);
    }
    if (FProcesso.state() != QProcess::NotRunning) {
      FProcesso.kill();
      FProcesso.waitForFinished(5000);
    } else if (FProcesso.exitStatus() == QProcess::NormalExit) {
      S.Status = FProcesso.exitCode();
    } else {
      S.Sinal = FProcesso.exitCode(); // the signal's number, for a program a signal ended
    }
    while (Ler(100)) {
    }
  }
  S.Saida = QString::fromUtf8(FProcesso.readAllStandardOutput());
  S.Terminal = QString::fromUtf8(FTela);
  return S;
}

TSaida Executar(const QString &Programa, const QStringList &Argumentos, const QProcessEnvironment &Ambiente,
                int LimiteMs, int Colunas) {
  TSessao Sessao(Programa, Argumentos, Ambiente, Colunas);
  return Sessao.Terminar(LimiteMs);
}

QStringList LinhasReescritas(const QString &Terminal) {
  const QString Reescrita = QStringLiteral("\r\033[K");
  QStringList Linhas = Terminal.split(Reescrita);
  Linhas.removeFirst(); // what came before the first rewrite
  for (QString &L : Linhas)
    L = L.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\r'), 0, 0);
  return Linhas;
}

} // namespace Pseudoterminal
