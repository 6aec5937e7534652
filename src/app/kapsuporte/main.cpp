// kapsuporte: the support team's tool. One file per sub-command, listed below.
#include "Comandos.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"
#include "Programa/ExpressoesRegulares.h"

int main(int argc, char **argv) {
  PrepararExpressoesRegulares();
  LogAcessoDados(); // its folder is that of the program's start date
  const TComando Comandos[] = {ComandoCifrar(), ComandoDecifrar(), ComandoSenhaDoDia()};
  const TPrograma Programa{"kapsuporte", "A ferramenta da equipe de suporte.", Comandos,
                           QStringLiteral("Os textos são lidos e escritos em UTF-8.")};
  return ExecutarPrograma(Programa, ArgumentosDe(argc, argv));
}
