// kapsuporte decifrar [--chave CHAVE] HEX: prints the plain text of an enciphered one.
#include "Argumentos.h"
#include "Comandos.h"
#include "Exceptions.h"
#include "Helper/Crypt.h"

int Decifrar(const QStringList &Argumentos) {
  const TChaveEValor Lido = LerChaveEValor(Argumentos, QStringLiteral("HEX"));
  try {
    Imprimir(Crypt(QStringLiteral("D"), Lido.Valor, Lido.Chave));
    return 0;
  } catch (const EConvertError &) {
    ImprimirErro(
        QStringLiteral("kapsuporte: não foi possível decifrar \"%1\": o texto cifrado precisa ter ao "
                       "menos 3 caracteres e pares de dígitos hexadecimais (0-9, A-F).")
            .arg(Lido.Valor));
    return 1;
  }
}
