// The memory of the running process as Linux reports it, for the benchmarks' figures.
#pragma once

#include <QByteArray>
#include <QFile>

// A line of /proc/self/status in MiB: "VmRSS" (now), "VmHWM" (the peak so far).
inline double MemoriaMib(const char *Chave) {
  QFile Status(QStringLiteral("/proc/self/status"));
  if (!Status.open(QIODevice::ReadOnly))
    return 0;
  const QByteArray Prefixo = QByteArray(Chave) + ':';
  for (const QByteArray &Linha : Status.readAll().split('\n')) {
    if (Linha.startsWith(Prefixo))
      return Linha.mid(Prefixo.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
  }
  return 0;
}
