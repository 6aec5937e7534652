// kapsuporte cifrar [--chave CHAVE] TEXTO: prints TEXTO enciphered, e.g. for the
// <DatabaseSenha> tag of a store whose database password differs from the default.
// A key or a text the cipher cannot give back is a mistake in the command: nothing is
// printed that would decipher to something else.
#include "Comandos.h"
#include "Comum/Saida.h"

namespace {
int Cifrar(const TArgumentos &Argumentos) {
  const QString Texto = Argumentos.Posicionais().first();
  const QString Chave = ChaveDe(Argumentos);
  if (Texto.isEmpty())
    throw EUsoIncorreto{QStringLiteral("o texto a cifrar está vazio (a cifra não o devolve)")};
  if (!CryptReversivel(Texto, Chave))
    throw EUsoIncorreto{QStringLiteral("o texto tem caracteres que a cifra não preserva; use só letras, "
                                       "dígitos e sinais do Latin-1 (códigos 1 a 254)")};
  Imprimir(Crypt(QStringLiteral("E"), Texto, Chave));
  return 0;
}

const TOpcao Opcoes[] = {OpcaoChave};
const TPosicional Posicionais[] = {{"TEXTO", "o texto a cifrar (lido em UTF-8)"}};
const TStatus Status[] = {{0, "o texto cifrado, em hexadecimal, na saída padrão"}};
} // namespace

const TComando &ComandoCifrar() {
  static const TComando Comando{"cifrar", "mostra TEXTO cifrado", Opcoes, Posicionais, Status, {}, Cifrar};
  return Comando;
}
