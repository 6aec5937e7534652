/*
 * Parses "[--chave CHAVE] VALOR" in one pass. Options are recognised until "--", and any other
 * word starting with "--" is refused. Everything else, including "-x", becomes a value. An empty
 * key or any count of values other than one raises EUsoIncorreto.
 */
#include "Argumentos.h"

#include "Comandos.h"
#include "Helper/Crypt.h"

TChaveEValor LerChaveEValor(const QStringList &Argumentos, const QString &NomeValor) {
  TChaveEValor Lido{ChaveSenhas(), QString()};
  QStringList Valores;
  bool Opcoes = true;
  for (qsizetype I = 0; I < Argumentos.size(); ++I) {
    const QString &A = Argumentos.at(I);
    if (Opcoes && A == QLatin1String("--")) {
      Opcoes = false;
    } else if (Opcoes && A == QLatin1String("--chave")) {
      // Moves past the option word, so its argument is taken as the key and never collected as a
      // value.
      if (++I >= Argumentos.size())
        throw EUsoIncorreto{QStringLiteral("falta a chave depois de --chave")};
      Lido.Chave = Argumentos.at(I);
    } else if (Opcoes && A.startsWith(QLatin1String("--"))) {
      throw EUsoIncorreto{QStringLiteral("opção desconhecida: ") + A};
    } else {
      Valores.append(A);
    }
  }
  if (Lido.Chave.isEmpty())
    throw EUsoIncorreto{QStringLiteral("a chave não pode ser vazia")};
  if (Valores.size() != 1)
    throw EUsoIncorreto{QStringLiteral("informe exatamente um ") + NomeValor};
  Lido.Valor = Valores.first();
  return Lido;
}
