// kapinst: the installer without a window, for support staff and scripts. One file per
// sub-command, listed in the table below.
#include "Comandos.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"
#include "Saida.h"

#include <QString>
#include <QStringList>

namespace {

struct TComando {
  const char *Nome;
  const char *Uso; // arguments and a short description, for the usage text
  int (*Executar)(const QStringList &Argumentos);
};

const TComando Comandos[] = {
    {"buscar", "[--faixa FAIXA] [--json]   procura os servidores da loja na rede", Buscar},
    {"instalar",
     "--servidor HOST[:PORTA] --banco BANCO --local RAIZ (--usuario CODIGO | --senha-do-dia)\n"
     "           [--area-de-trabalho PASTA]   instala o terminal sem perguntas (senha em KAP_SENHA\n"
     "           ou na primeira linha da entrada)",
     Instalar},
};

QString Uso() {
  QString Texto = QStringLiteral("Uso: kapinst COMANDO [ARGUMENTOS] [<Tag>valor</Tag> ...]\n\nComandos:\n");
  for (const TComando &C : Comandos)
    Texto += QStringLiteral("  %1 %2\n").arg(QString::fromUtf8(C.Nome), QString::fromUtf8(C.Uso));
  Texto += QStringLiteral(
      "\nTags lidas da linha de comando, como no assistente: <Log>, <DatabaseUsuario>…</DatabaseUsuario>,\n"
      "<DatabaseSenha>…</DatabaseSenha>, <DesktopUsuario>…</DesktopUsuario>, <NoNetworkIPRange>,\n"
      "<FaixaIP>…</FaixaIP>.\n"
      "FAIXA é um bloco (192.168.0.0/24) ou um intervalo (192.168.0.1-192.168.0.254); --faixa\n"
      "substitui <FaixaIP>, e sem nenhum dos dois a busca usa a rede local.\n"
      "  --help   mostra esta ajuda");
  return Texto;
}

int UsoIncorreto(const QString &Motivo) {
  if (!Motivo.isEmpty())
    ImprimirErro(QStringLiteral("kapinst: ") + Motivo);
  ImprimirErro(Uso());
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  LogAcessoDados(); // its folder is that of the program's start date
  QStringList Argumentos;
  for (int I = 1; I < argc; ++I)
    Argumentos.append(QString::fromUtf8(argv[I]));
  Argumentos = SemTags(Argumentos);
  if (Argumentos.isEmpty())
    return UsoIncorreto(QString());
  const QString Nome = Argumentos.takeFirst();
  if (Nome == QLatin1String("--help") || Nome == QLatin1String("-h")) {
    Imprimir(Uso());
    return 0;
  }
  if (Argumentos.contains(QLatin1String("--help")) || Argumentos.contains(QLatin1String("-h"))) {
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
