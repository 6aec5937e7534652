// kapsuporte decifrar [--chave CHAVE] HEX: prints the plain text of an enciphered one.
// Only the form the cipher writes is read: an odd last digit, which the cipher would
// quietly ignore, is a mistake in the command like any other.
#include "Comandos.h"
#include "Comum/Saida.h"

namespace {
int Decifrar(const TArgumentos &Argumentos) {
  const QString Hex = Argumentos.Posicionais().first();
  const QString Chave = ChaveDe(Argumentos);
  if (!TextoCifradoValido(Hex))
    throw EUsoIncorreto{
        QStringLiteral("não foi possível decifrar \"%1\": o texto cifrado é feito de pares de "
                       "dígitos hexadecimais (0-9, A-F), ao menos dois")
            .arg(Hex)};
  Imprimir(Crypt(QStringLiteral("D"), Hex, Chave));
  return 0;
}

const TOpcao Opcoes[] = {OpcaoChave};
const TPosicional Posicionais[] = {
    {"HEX", "o texto cifrado (pares de dígitos hexadecimais em qualquer caixa)"}};
const TStatus Status[] = {{0, "o texto decifrado na saída padrão (UTF-8)"}};
} // namespace

const TComando &ComandoDecifrar() {
  static const TComando Comando{
      "decifrar", "mostra o texto decifrado de HEX", Opcoes, Posicionais, Status, {}, Decifrar};
  return Comando;
}
