// kapinst: the installer without a window, for support staff and scripts. One file per
// sub-command, listed in the table below.
#include "Comandos.h"
#include "Helper/Configuracao.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"
#include "Programa/ExpressoesRegulares.h"

int main(int argc, char **argv) {
  PrepararExpressoesRegulares();
  LogAcessoDados(); // its folder is that of the program's start date
  // Read once and removed: the programs started later (Wine and the processes it leaves
  // running) must not inherit the password.
  if (qEnvironmentVariableIsSet("KAP_DATABASE_SENHA")) {
    TConfiguracao::DefinirDatabaseSenha(qEnvironmentVariable("KAP_DATABASE_SENHA"));
    qunsetenv("KAP_DATABASE_SENHA");
  }
  const TComando Comandos[] = {ComandoBuscar(), ComandoInstalar()};
  const TPrograma Programa{"kapinst", "O instalador do terminal sem janela, para o suporte e para scripts.",
                           Comandos, TextoSenhaDoBanco + QStringLiteral("\n\n") + TextoTags};
  // The tags are read by TConfiguracao from the raw line; the options are what is left.
  return ExecutarPrograma(Programa, TConfiguracao::ArgumentosForaDasTags(ArgumentosDe(argc, argv)));
}
