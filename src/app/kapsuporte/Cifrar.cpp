// kapsuporte cifrar [--chave CHAVE] TEXTO: prints TEXTO enciphered, e.g. for the
// <DatabaseSenha> tag of a store whose database password differs from the default.
#include "Comandos.h"
#include "Comum/Saida.h"

namespace {
// The cipher gives back only characters with codes 1 to 254 (Latin-1 without NUL and ÿ).
bool Preservavel(const QString &Texto) {
  for (const QChar C : Texto) {
    if (C.unicode() < 1 || C.unicode() > 254)
      return false;
  }
  return true;
}

int Cifrar(const TArgumentos &Argumentos) {
  const QString Texto = Argumentos.Posicionais().first();
  if (!Preservavel(Texto)) {
    ImprimirDiagnostico(QStringLiteral("o texto tem caracteres que a cifra não preserva; use só letras, "
                                       "dígitos e sinais do Latin-1 (códigos 1 a 254)."));
    return 1;
  }
  Imprimir(Crypt(QStringLiteral("E"), Texto, ChaveDe(Argumentos)));
  return 0;
}

const TOpcao Opcoes[] = {OpcaoChave};
const TPosicional Posicionais[] = {{"TEXTO", "o texto a cifrar (lido em UTF-8)"}};
const TStatus Status[] = {
    {0, "o texto cifrado, em hexadecimal, na saída padrão"},
    {1, "o texto tem caracteres que a cifra não preserva"},
};
} // namespace

const TComando &ComandoCifrar() {
  static const TComando Comando{"cifrar", "mostra TEXTO cifrado", Opcoes, Posicionais, Status, {}, Cifrar};
  return Comando;
}
