#include "Comum/Comandos.h"

#include "Comum/Saida.h"

#include <algorithm>

namespace {

bool EhAjuda(const QString &Argumento) {
  return Argumento == QLatin1String("--help") || Argumento == QLatin1String("-h");
}

int UsoIncorreto(const TPrograma &Programa, const QString &Motivo) {
  if (!Motivo.isEmpty())
    ImprimirErro(QString::fromUtf8(Programa.Nome) + QStringLiteral(": ") + Motivo);
  ImprimirErro(Uso(Programa));
  return 2;
}

} // namespace

QString Uso(const TPrograma &Programa) {
  QString Texto = QStringLiteral("Uso: %1 %2\n\nComandos:\n")
                      .arg(QString::fromUtf8(Programa.Nome), QString::fromUtf8(Programa.SinopseArgumentos));
  for (const TComando &C : Programa.Comandos)
    Texto += QStringLiteral("  %1 %2\n").arg(QString::fromUtf8(C.Nome), QString::fromUtf8(C.Uso));
  return Texto + Programa.Rodape;
}

QStringList ArgumentosDe(int argc, char **argv) {
  QStringList Argumentos;
  for (int I = 1; I < argc; ++I)
    Argumentos.append(QString::fromUtf8(argv[I]));
  return Argumentos;
}

int ExecutarPrograma(const TPrograma &Programa, QStringList Argumentos) {
  if (Argumentos.isEmpty())
    return UsoIncorreto(Programa, QString());
  const QString Nome = Argumentos.takeFirst();
  if (EhAjuda(Nome) ||
      (Programa.AjudaEmQualquerPosicao && std::any_of(Argumentos.cbegin(), Argumentos.cend(), EhAjuda))) {
    Imprimir(Uso(Programa));
    return 0;
  }
  for (const TComando &C : Programa.Comandos) {
    if (Nome != QLatin1String(C.Nome))
      continue;
    try {
      return C.Executar(Argumentos);
    } catch (const EUsoIncorreto &E) {
      return UsoIncorreto(Programa, E.Motivo);
    }
  }
  return UsoIncorreto(Programa, QStringLiteral("comando desconhecido: ") + Nome);
}
