/*
 * Finds the build's programs and runs them through QProcess, recording a hang or a crash as a test
 * failure while still returning the status and output gathered. It also runs an external validator
 * on desktop entries and polls Linux's /proc until a process has ended.
 */
#include "support/Programas.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace Programas {

QString Caminho(const QString &Nome) {
  QString Build = qEnvironmentVariable("KAP_BINARY_DIR");
  if (Build.isEmpty())
    Build = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -3);
#ifdef Q_OS_WIN
  return Build + QStringLiteral("/src/") + Nome + QStringLiteral(".exe");
#else
  return Build + QStringLiteral("/src/") + Nome;
#endif
}

TSaida Executar(const QString &Programa, const QStringList &Argumentos, const TOpcoes &Opcoes) {
  QProcess P;
  if (Opcoes.Ambiente)
    P.setProcessEnvironment(*Opcoes.Ambiente);
  P.start(Programa, Argumentos);
  if (Opcoes.Entrada)
    P.write(*Opcoes.Entrada);
  // Standard input is closed even without Entrada, so a program that reads it sees its end instead
  // of waiting.
  P.closeWriteChannel();
  // These failures are only recorded; status and output are still read and returned.
  EXPECT_TRUE(P.waitForFinished(Opcoes.LimiteMs)) << Programa.toStdString();
  EXPECT_EQ(P.exitStatus(), QProcess::NormalExit) << Programa.toStdString();
  TSaida S{P.exitCode(), QString::fromUtf8(P.readAllStandardOutput()),
           QString::fromUtf8(P.readAllStandardError())};
#ifdef Q_OS_WIN
  // The programs write text with Windows' line ends; the tests read lines.
  S.Saida.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  S.Erro.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
  return S;
}

QString ValidarEntradaDesktop(const QString &Arquivo) {
  const TSaida S = Executar(QStringLiteral("desktop-file-validate"), {Arquivo},
                            TOpcoes{std::nullopt, std::nullopt, 30000});
  const QString Texto = (S.Saida + S.Erro).trimmed();
  // On exit 0 only the text, so a valid, clean entry gives an empty string; otherwise the status
  // leads, as in "exit 1: ..." followed by the text.
  return S.Status == 0 ? Texto : QStringLiteral("exit %1: %2").arg(S.Status).arg(Texto);
}

namespace {
bool Roda(qint64 Pid) {
  QFile Estado(QStringLiteral("/proc/%1/stat").arg(Pid));
  if (!Estado.open(QIODevice::ReadOnly))
    return false;
  const QByteArray Linha = Estado.readAll();
  const qsizetype Fim = Linha.lastIndexOf(')'); // the state follows the name in parentheses
  // In /proc/<pid>/stat the state letter sits two bytes past the last ')', after a space; Z and X
  // count as ended, and an unreadable file as gone.
  return Fim > 0 && Linha.size() > Fim + 2 && Linha[Fim + 2] != 'Z' && Linha[Fim + 2] != 'X';
}
} // namespace

bool Terminou(qint64 Pid) {
  // Up to 200 checks 25 ms apart, about five seconds in all.
  for (int I = 0; I < 200; ++I) {
    if (!Roda(Pid))
      return true;
    QThread::msleep(25);
  }
  return false;
}

} // namespace Programas
