// kapsuporte decifrar [--chave CHAVE] HEX: prints the plain text of an enciphered one.
#include "Comandos.h"
#include "Comum/Saida.h"
#include "Exceptions.h"

namespace {
int Decifrar(const TArgumentos &Argumentos) {
  const QString Hex = Argumentos.Posicionais().first();
  try {
    Imprimir(Crypt(QStringLiteral("D"), Hex, ChaveDe(Argumentos)));
    return 0;
  } catch (const EConvertError &) {
    ImprimirDiagnostico(QStringLiteral("não foi possível decifrar \"%1\": o texto cifrado precisa ter ao "
                                       "menos 3 caracteres e pares de dígitos hexadecimais (0-9, A-F).")
                            .arg(Hex));
    return 1;
  }
}

const TOpcao Opcoes[] = {OpcaoChave};
const TPosicional Posicionais[] = {{"HEX", "o texto cifrado (dígitos hexadecimais em qualquer caixa)"}};
const TStatus Status[] = {
    {0, "o texto decifrado na saída padrão (UTF-8)"},
    {1, "HEX não é um texto cifrado"},
};
} // namespace

const TComando &ComandoDecifrar() {
  static const TComando Comando{
      "decifrar", "mostra o texto decifrado de HEX", Opcoes, Posicionais, Status, {}, Decifrar};
  return Comando;
}
