// kapsuporte cifrar [--chave CHAVE] TEXTO: prints TEXTO enciphered, e.g. for the
// <DatabaseSenha> tag of a store whose database password differs from the default.
#include "Argumentos.h"
#include "Comandos.h"
#include "Helper/Crypt.h"

namespace {
// The cipher gives back only characters with codes 1 to 254 (Latin-1 without NUL and ÿ).
bool Preservavel(const QString &Texto) {
  for (const QChar C : Texto) {
    if (C.unicode() < 1 || C.unicode() > 254)
      return false;
  }
  return true;
}
} // namespace

int Cifrar(const QStringList &Argumentos) {
  const TChaveEValor Lido = LerChaveEValor(Argumentos, QStringLiteral("TEXTO"));
  if (!Preservavel(Lido.Valor)) {
    ImprimirErro(QStringLiteral("kapsuporte: o texto tem caracteres que a cifra não preserva; use só letras, "
                                "dígitos e sinais do Latin-1 (códigos 1 a 254)."));
    return 1;
  }
  Imprimir(Crypt(QStringLiteral("E"), Lido.Valor, Lido.Chave));
  return 0;
}
