// kapinst: the installer without a window, for support staff and scripts. One file per
// sub-command, listed in the table below.
#include "Comandos.h"
#include "Comum/Saida.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"

namespace {

const TComando Comandos[] = {
    {"buscar", "[--faixa FAIXA] [--json]   procura os servidores da loja na rede", Buscar},
    {"instalar",
     "--servidor HOST[:PORTA] --banco BANCO --local RAIZ (--usuario CODIGO | --senha-do-dia)\n"
     "           [--area-de-trabalho PASTA]   instala o terminal sem perguntas (senha em KAP_SENHA\n"
     "           ou na primeira linha da entrada)",
     Instalar},
};

} // namespace

int main(int argc, char **argv) {
  LogAcessoDados(); // its folder is that of the program's start date
  const TPrograma Programa{
      "kapinst", "COMANDO [ARGUMENTOS] [<Tag>valor</Tag> ...]",
      QStringLiteral(
          "\nTags lidas da linha de comando, como no assistente: <Log>, "
          "<DatabaseUsuario>…</DatabaseUsuario>,\n"
          "<DatabaseSenha>…</DatabaseSenha>, <DesktopUsuario>…</DesktopUsuario>, <NoNetworkIPRange>,\n"
          "<FaixaIP>…</FaixaIP>.\n"
          "FAIXA é um bloco (192.168.0.0/24) ou um intervalo (192.168.0.1-192.168.0.254); --faixa\n"
          "substitui <FaixaIP>, e sem nenhum dos dois a busca usa a rede local.\n"
          "  --help   mostra esta ajuda"),
      Comandos, true};
  return ExecutarPrograma(Programa, SemTags(ArgumentosDe(argc, argv)));
}
