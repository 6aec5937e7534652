// The cipher's decoding of stored passwords (`<DatabaseSenha>`, connection.conf):
// any text either deciphers or raises EConvertError, never more, and one of the form
// TextoCifradoValido accepts deciphers. The input's first
// line is the key (the built-in one when there is no line break), the rest the text.
// What CryptReversivel accepts (characters 1 to 254 under a key below 256) comes back as
// it went in.
#include "Apoio.h"

#include "Exceptions.h"
#include "Formatos/Crypt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dados, std::size_t Tamanho) {
  const QString Entrada = Fuzz::Texto(Dados, Tamanho);
  const qsizetype Quebra = Entrada.indexOf(QLatin1Char('\n'));
  const QString Chave = Quebra > 0 ? Entrada.left(Quebra) : ChaveSenhas();
  const QString Texto = Quebra >= 0 ? Entrada.mid(Quebra + 1) : Entrada;

  bool Decifrou = false;
  try {
    const QString Claro = Crypt(QStringLiteral("D"), Texto, Chave);
    FUZZ_CHECK(Claro.size() <= Texto.size() / 2);
    Decifrou = true;
  } catch (const EConvertError &) {
  }
  // What the support tool lets through always deciphers.
  FUZZ_CHECK(Decifrou || !TextoCifradoValido(Texto));

  if (CryptReversivel(Texto, Chave)) {
    const QString Cifrado = Crypt(QStringLiteral("E"), Texto, Chave);
    FUZZ_CHECK(Cifrado.size() == 2 * (Texto.size() + 1));
    FUZZ_CHECK(Crypt(QStringLiteral("D"), Cifrado, Chave) == Texto);
  }
  return 0;
}
