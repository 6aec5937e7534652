/*
 * Formats progress figures as one line of Brazilian Portuguese text. The locale is built once and
 * reused for counts and sizes.
 */
#include "Engine/TextoProgresso.h"

#include <QLocale>

namespace {
const QLocale &Brasil() {
  // A function-local static, so it is created once, on first use.
  static const QLocale Local(QLocale::Portuguese, QLocale::Brazil);
  return Local;
}
} // namespace

QString TTextoProgresso::Numero(qint64 Valor) { return Brasil().toString(Valor); }

QString TTextoProgresso::Mib(qint64 Bytes) {
  // Example: 13107200 bytes / 1048576 = 12.5, shown as "12,5".
  return Brasil().toString(double(Bytes) / (1024.0 * 1024.0), 'f', 1);
}

QString TTextoProgresso::Texto(const TProgressoInstalacao &Progresso) {
  switch (Progresso.Fase) {
  case TFaseProgresso::Download: {
    const QString Figuras = QStringLiteral("Partes baixadas: %1 de %2 (%3 MiB)")
                                .arg(Numero(Progresso.Feito), Numero(Progresso.Total), Mib(Progresso.Bytes));
    // A stall of zero or less adds nothing.
    if (Progresso.Parado <= 0)
      return Figuras;
    return Figuras + QStringLiteral(", sem dados do servidor há %1 s").arg(Numero(Progresso.Parado));
  }
  case TFaseProgresso::Arquivos:
    return QStringLiteral("Arquivos instalados: %1 de %2")
        .arg(Numero(Progresso.Feito), Numero(Progresso.Total));
  // No phase, or any value not listed, falls through to an empty string.
  case TFaseProgresso::Nenhuma:
    break;
  }
  return QString();
}
