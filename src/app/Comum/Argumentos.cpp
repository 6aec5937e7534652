/*
 * Answers questions about the options the parser stored; option names come in as Latin-1 text and
 * are matched exactly.
 */
#include "Comum/Argumentos.h"

bool TArgumentos::Tem(const char *Opcao) const { return FOpcoes.contains(QLatin1String(Opcao)); }

std::optional<QString> TArgumentos::Valor(const char *Opcao) const {
  const auto I = FOpcoes.constFind(QLatin1String(Opcao));
  if (I == FOpcoes.cend())
    return std::nullopt;
  return *I;
}
