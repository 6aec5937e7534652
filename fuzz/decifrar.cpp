// The cipher's decoding of stored passwords (`<DatabaseSenha>`, connection.conf):
// any text either deciphers or raises EConvertError, never more. The input's first
// line is the key (the built-in one when there is no line break), the rest the text.
// Texts of characters 1 to 254 under a key of ASCII letters come back as they went in.
#include "Apoio.h"

#include "Exceptions.h"
#include "Formatos/Crypt.h"

namespace {

bool Reversivel(const QString &Texto, const QString &Chave) {
  for (const QChar C : Texto) {
    if (C.unicode() < 1 || C.unicode() > 254)
      return false;
  }
  for (const QChar C : Chave) {
    if (C.unicode() < 1 || C.unicode() > 127)
      return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dados, std::size_t Tamanho) {
  const QString Entrada = Fuzz::Texto(Dados, Tamanho);
  const qsizetype Quebra = Entrada.indexOf(QLatin1Char('\n'));
  const QString Chave = Quebra > 0 ? Entrada.left(Quebra) : ChaveSenhas();
  const QString Texto = Quebra >= 0 ? Entrada.mid(Quebra + 1) : Entrada;

  try {
    const QString Claro = Crypt(QStringLiteral("D"), Texto, Chave);
    FUZZ_CHECK(Claro.size() <= Texto.size() / 2);
  } catch (const EConvertError &) {
  }

  if (!Texto.isEmpty() && Reversivel(Texto, Chave)) {
    const QString Cifrado = Crypt(QStringLiteral("E"), Texto, Chave);
    FUZZ_CHECK(Cifrado.size() == 2 * (Texto.size() + 1));
    FUZZ_CHECK(Crypt(QStringLiteral("D"), Cifrado, Chave) == Texto);
  }
  return 0;
}
