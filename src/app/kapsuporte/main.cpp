// kapsuporte: the support team's tool. One file per sub-command, listed below.
#include "Argumentos.h"
#include "Comandos.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"

#include <QString>
#include <QStringList>

#include <cstring>

namespace {

struct TComando {
  const char *Nome;
  const char *Uso; // arguments and a short description, for the usage text
  int (*Executar)(const QStringList &Argumentos);
};

const TComando Comandos[] = {
    {"cifrar", "[--chave CHAVE] TEXTO   mostra TEXTO cifrado", Cifrar},
    {"decifrar", "[--chave CHAVE] HEX   mostra o texto decifrado de HEX", Decifrar},
    {"senha-do-dia", "--cnpj CNPJ [--data AAAA-MM-DD]   mostra a senha do dia cifrada do CNPJ na data",
     SenhaDoDia},
};

QString Uso() {
  QString Texto = QStringLiteral("Uso: kapsuporte COMANDO [ARGUMENTOS]\n\nComandos:\n");
  for (const TComando &C : Comandos)
    Texto += QStringLiteral("  %1 %2\n").arg(QString::fromUtf8(C.Nome), QString::fromUtf8(C.Uso));
  Texto += QStringLiteral("\nSem --chave é usada a chave das senhas gravadas (banco de dados e e-mail).\n"
                          "Os textos são lidos e escritos em UTF-8.\n"
                          "  --help   mostra esta ajuda");
  return Texto;
}

int UsoIncorreto(const QString &Motivo) {
  if (!Motivo.isEmpty())
    ImprimirErro(QStringLiteral("kapsuporte: ") + Motivo);
  ImprimirErro(Uso());
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  LogAcessoDados(); // its folder is that of the program's start date
  QStringList Argumentos;
  for (int I = 1; I < argc; ++I)
    Argumentos.append(QString::fromUtf8(argv[I]));
  if (Argumentos.isEmpty())
    return UsoIncorreto(QString());
  const QString Nome = Argumentos.takeFirst();
  if (Nome == QLatin1String("--help") || Nome == QLatin1String("-h")) {
    Imprimir(Uso());
    return 0;
  }
  for (const TComando &C : Comandos) {
    if (Nome != QLatin1String(C.Nome))
      continue;
    try {
      return C.Executar(Argumentos);
    } catch (const EUsoIncorreto &E) {
      return UsoIncorreto(E.Motivo);
    }
  }
  return UsoIncorreto(QStringLiteral("comando desconhecido: ") + Nome);
}
