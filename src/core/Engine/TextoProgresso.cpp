#include "Engine/TextoProgresso.h"

#include <QLocale>

namespace {
const QLocale &Brasil() {
  static const QLocale Local(QLocale::Portuguese, QLocale::Brazil);
  return Local;
}
} // namespace

QString TTextoProgresso::Numero(qint64 Valor) { return Brasil().toString(Valor); }

QString TTextoProgresso::Mib(qint64 Bytes) {
  return Brasil().toString(double(Bytes) / (1024.0 * 1024.0), 'f', 1);
}

QString TTextoProgresso::Texto(const TProgressoInstalacao &Progresso) {
  switch (Progresso.Fase) {
  case TFaseProgresso::Download:
    return QStringLiteral("Partes baixadas: %1 de %2 (%3 MiB)")
        .arg(Numero(Progresso.Feito), Numero(Progresso.Total), Mib(Progresso.Bytes));
  case TFaseProgresso::Arquivos:
    return QStringLiteral("Arquivos instalados: %1 de %2")
        .arg(Numero(Progresso.Feito), Numero(Progresso.Total));
  case TFaseProgresso::Nenhuma:
    break;
  }
  return QString();
}
