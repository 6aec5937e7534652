// kapsuporte: the support team's tool. One file per sub-command, listed below.
#include "Comandos.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"

#include <QString>
#include <QStringList>

namespace {

const TComando Comandos[] = {
    {"cifrar", "[--chave CHAVE] TEXTO   mostra TEXTO cifrado", Cifrar},
    {"decifrar", "[--chave CHAVE] HEX   mostra o texto decifrado de HEX", Decifrar},
    {"senha-do-dia", "--cnpj CNPJ [--data AAAA-MM-DD]   mostra a senha do dia cifrada do CNPJ na data",
     SenhaDoDia},
};

} // namespace

int main(int argc, char **argv) {
  LogAcessoDados(); // its folder is that of the program's start date
  const TPrograma Programa{
      "kapsuporte", "COMANDO [ARGUMENTOS]",
      QStringLiteral("\nSem --chave é usada a chave das senhas gravadas (banco de dados e e-mail).\n"
                     "Os textos são lidos e escritos em UTF-8.\n"
                     "  --help   mostra esta ajuda"),
      Comandos};
  return ExecutarPrograma(Programa, ArgumentosDe(argc, argv));
}
