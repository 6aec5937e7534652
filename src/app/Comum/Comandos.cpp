/*
 * Turns a static description of a program (its commands, their options, positionals and exit
 * statuses) into help text and a parsed TArgumentos, then runs the chosen command.
 * ExecutarPrograma takes the first argument as a command name or a top-level --help or --version
 * and hands the rest to Ler. It answers a help or version request before any parse error, and a
 * parse error before running anything. Usage errors, whether found here or thrown by a command as
 * EUsoIncorreto, all print the reason and a pointer to --help and return StatusUsoIncorreto.
 */
#include "Comum/Comandos.h"

#include "Comum/Paragrafos.h"
#include "Comum/Saida.h"
#include "Service/Messages.h"
#include "Threading/WorkerPool.h"

#include <algorithm>
#include <map>

namespace {

QString Texto(const char *Utf8) { return QString::fromUtf8(Utf8); }

bool EhAjuda(const QString &A) { return A == QLatin1String("--help") || A == QLatin1String("-h"); }
bool EhVersao(const QString &A) { return A == QLatin1String("--version"); }

// Gives the program name alone, or "program command" when a command is given; used in usage lines
// and in the --help hint.
QString Invocacao(const TPrograma &Programa, const TComando *Comando) {
  QString Nome = Texto(Programa.Nome);
  if (Comando)
    Nome += QLatin1Char(' ') + Texto(Comando->Nome);
  return Nome;
}

// Gives "--nome" for a switch and "--nome VALOR" when the option takes a value, with the
// placeholder taken from O.Valor.
QString FormaDaOpcao(const TOpcao &O) {
  QString Forma = QStringLiteral("--") + Texto(O.Nome);
  if (O.Valor)
    Forma += QLatin1Char(' ') + Texto(O.Valor);
  return Forma;
}

// Options sharing a non-zero group are alternatives to one another; this collects them in
// declaration order as pointers into Comando.Opcoes.
QList<const TOpcao *> DoGrupo(const TComando &Comando, int Grupo) {
  QList<const TOpcao *> Membros;
  for (const TOpcao &O : Comando.Opcoes) {
    if (O.Grupo == Grupo)
      Membros.append(&O);
  }
  return Membros;
}

// "--servidor HOST", "(--usuario CODIGO | --senha-do-dia)", "[--json]", "TEXTO": the
// pieces, each kept on one line when the synopsis is wrapped.
QStringList Sinopse(const TComando &Comando) {
  QStringList Partes;
  QList<int> GruposVistos;
  for (const TOpcao &O : Comando.Opcoes) {
    // A group is written once, at its first member, and that member's Obrigatoria flag picks the
    // brackets: parentheses when required, square brackets otherwise.
    if (O.Grupo != 0) {
      if (GruposVistos.contains(O.Grupo))
        continue;
      GruposVistos.append(O.Grupo);
      QStringList Formas;
      for (const TOpcao *M : DoGrupo(Comando, O.Grupo))
        Formas.append(FormaDaOpcao(*M));
      const QString Juntas = Formas.join(QStringLiteral(" | "));
      Partes.append(O.Obrigatoria ? QLatin1Char('(') + Juntas + QLatin1Char(')')
                                  : QLatin1Char('[') + Juntas + QLatin1Char(']'));
    } else {
      Partes.append(O.Obrigatoria ? FormaDaOpcao(O) : QLatin1Char('[') + FormaDaOpcao(O) + QLatin1Char(']'));
    }
  }
  // "[--]" before the positionals shows that a positional starting with a dash can still be given
  // after "--".
  if (!Comando.Posicionais.empty())
    Partes.append(QStringLiteral("[--]"));
  for (const TPosicional &P : Comando.Posicionais)
    Partes.append(Texto(P.Nome));
  return Partes;
}

// Splitting on single spaces and skipping empty parts lets Quebrar rewrap descriptions however
// they were spaced.
QStringList Palavras(const QString &Frase) { return Frase.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Two columns: the forms padded to the widest one, then the descriptions, wrapped under
// their column. When that column would be too narrow to read, each description goes
// under its form instead.
QString Colunas(const QList<std::pair<QString, QString>> &Linhas) {
  constexpr int ColunaMinima = 30;
  qsizetype Largura = 0;
  for (const auto &[Forma, Descricao] : Linhas)
    Largura = std::max(Largura, Forma.size());
  // The indent is two spaces, the form column and a three-space gap. With a widest form of 20,
  // Recuo is 25, so descriptions move below their forms only when Paragrafos::Colunas minus 25 is
  // under 30.
  const qsizetype Recuo = 2 + Largura + 3;
  const bool Abaixo = Paragrafos::Colunas - Recuo < ColunaMinima;
  QString Saida;
  for (const auto &[Forma, Descricao] : Linhas) {
    // The negative field width left-aligns each form padded to the widest, so the first line's
    // prefix is exactly Recuo wide and wrapped lines line up under it.
    if (Abaixo)
      Saida += QStringLiteral("  ") + Forma + QLatin1Char('\n') +
               Paragrafos::Quebrar(Palavras(Descricao), QString(6, QLatin1Char(' ')),
                                   QString(6, QLatin1Char(' '))) +
               QLatin1Char('\n');
    else
      Saida += Paragrafos::Quebrar(Palavras(Descricao), QStringLiteral("  %1   ").arg(Forma, -int(Largura)),
                                   QString(Recuo, QLatin1Char(' '))) +
               QLatin1Char('\n');
  }
  return Saida;
}

// "Uso: kapinst instalar" and the synopsis, its continuation lines under its first piece.
QString Uso(const QString &Invocacao, const QStringList &Partes) {
  // Continuation lines are indented by the width of "Uso: invocation " so that wrapped pieces
  // start under the first one.
  const QString Inicio = QStringLiteral("Uso: ") + Invocacao + QLatin1Char(' ');
  return Paragrafos::Quebrar(Partes, Inicio, QString(Inicio.size(), QLatin1Char(' ')));
}

QString AjudaDoComando(const TPrograma &Programa, const TComando &Comando) {
  QString Saida = Uso(Invocacao(Programa, &Comando), Sinopse(Comando)) + QStringLiteral("\n\n") +
                  Paragrafos::Refluir(Texto(Comando.Descricao)) + QLatin1Char('\n');
  if (!Comando.Posicionais.empty()) {
    QList<std::pair<QString, QString>> Linhas;
    for (const TPosicional &P : Comando.Posicionais)
      Linhas.append({Texto(P.Nome), Texto(P.Descricao)});
    Saida += QStringLiteral("\nArgumentos:\n") + Colunas(Linhas);
  }
  QList<std::pair<QString, QString>> Opcoes;
  for (const TOpcao &O : Comando.Opcoes)
    Opcoes.append({FormaDaOpcao(O), Texto(O.Descricao)});
  // Every command lists -h/--help and --version last, because Ler accepts them for any command.
  Opcoes.append({QStringLiteral("-h, --help"), QStringLiteral("mostra esta ajuda")});
  Opcoes.append({QStringLiteral("--version"), QStringLiteral("mostra a versão")});
  Saida +=
      QStringLiteral("\nOpções (também na forma --opção=valor; -- encerra as opções):\n") + Colunas(Opcoes);
  if (!Comando.Detalhes.isEmpty())
    Saida += QLatin1Char('\n') + Paragrafos::Refluir(Comando.Detalhes) + QLatin1Char('\n');
  // The std::map sorts statuses by code and lets the usage-error entry replace any status a
  // command declared under StatusUsoIncorreto.
  std::map<int, QString> Status;
  for (const TStatus &S : Comando.Status)
    Status[S.Codigo] = Texto(S.Significado);
  Status[StatusUsoIncorreto] =
      QStringLiteral("uso incorreto (opção desconhecida, valor ausente ou inválido)");
  QList<std::pair<QString, QString>> Linhas;
  for (const auto &[Codigo, Significado] : Status)
    Linhas.append({QString::number(Codigo), Significado});
  Saida += QStringLiteral("\nStatus de saída:\n") + Colunas(Linhas);
  return Saida;
}

QString AjudaDoPrograma(const TPrograma &Programa) {
  QString Saida = Uso(Texto(Programa.Nome), {QStringLiteral("COMANDO"), QStringLiteral("[OPÇÕES]")}) +
                  QStringLiteral("\n\n") + Paragrafos::Refluir(Texto(Programa.Descricao)) +
                  QStringLiteral("\n\nComandos:\n");
  const QString RecuoDescricao(6, QLatin1Char(' '));
  for (const TComando &C : Programa.Comandos) {
    const QString Nome = QStringLiteral("  ") + Texto(C.Nome) + QLatin1Char(' ');
    Saida +=
        Paragrafos::Quebrar(Sinopse(C), Nome, QString(Nome.size(), QLatin1Char(' '))) + QLatin1Char('\n') +
        Paragrafos::Quebrar(Palavras(Texto(C.Descricao)), RecuoDescricao, RecuoDescricao) + QLatin1Char('\n');
  }
  Saida += QLatin1Char('\n') +
           Colunas({{QStringLiteral("-h, --help"),
                     QStringLiteral("mostra esta ajuda; '%1 COMANDO --help' mostra a de um comando")
                         .arg(Texto(Programa.Nome))},
                    {QStringLiteral("--version"), QStringLiteral("mostra a versão")}});
  if (!Programa.Detalhes.isEmpty())
    Saida += QLatin1Char('\n') + Paragrafos::Refluir(Programa.Detalhes) + QLatin1Char('\n');
  return Saida;
}

// The reason goes out as a diagnostic and the hint as an error line; the returned status is what
// the program exits with.
int UsoIncorreto(const TPrograma &Programa, const TComando *Comando, const QString &Motivo) {
  ImprimirDiagnostico(Motivo);
  ImprimirErro(QStringLiteral("Use '%1 --help'.").arg(Invocacao(Programa, Comando)));
  return StatusUsoIncorreto;
}

int MostrarVersao(const TPrograma &Programa) {
  Imprimir(QStringLiteral("%1 %2").arg(Texto(Programa.Nome), QStringLiteral(KAP_VERSAO)));
  return 0;
}

// Matches the declared names exactly and case-sensitively; returns nullptr for an unknown option.
const TOpcao *OpcaoDeNome(const TComando &Comando, QStringView Nome) {
  for (const TOpcao &O : Comando.Opcoes) {
    if (Nome == QLatin1String(O.Nome))
      return &O;
  }
  return nullptr;
}

// What the parser found besides the arguments: a request for help or for the version,
// and the first mistake (the others are not worth a line each).
struct TLeitura {
  TArgumentos Argumentos;
  bool Ajuda = false;
  bool Versao = false;
  QString Erro;
};

// Keeps only the first mistake, so the message names what went wrong earliest on the command line.
void Anotar(TLeitura &L, const QString &Erro) {
  if (L.Erro.isEmpty())
    L.Erro = Erro;
}

TLeitura Ler(const TComando &Comando, const QStringList &Argumentos) {
  TLeitura L;
  QStringList Posicionais;
  bool FimDasOpcoes = false;
  for (qsizetype I = 0; I < Argumentos.size(); ++I) {
    const QString &A = Argumentos.at(I);
    // After "--" every argument is positional, as is a lone "-" or any word not starting with a
    // dash.
    if (FimDasOpcoes || A == QLatin1String("-") || !A.startsWith(QLatin1Char('-'))) {
      Posicionais.append(A);
    } else if (A == QLatin1String("--")) {
      FimDasOpcoes = true;
    } else if (EhAjuda(A)) {
      L.Ajuda = true;
    } else if (EhVersao(A)) {
      L.Versao = true;
    } else if (!A.startsWith(QLatin1String("--"))) {
      // Any single-dash word other than -h lands here, so short options are never accepted.
      Anotar(L, QStringLiteral("opção desconhecida: ") + A);
    } else {
      const qsizetype Igual = A.indexOf(QLatin1Char('='));
      // With "--servidor=x", Igual is 10 and mid(2, 8) gives "servidor"; without '=', a length of
      // -1 takes the rest of the text.
      const QString Nome = A.mid(2, Igual < 0 ? -1 : Igual - 2);
      const TOpcao *O = OpcaoDeNome(Comando, Nome);
      if (!O) {
        Anotar(L, QStringLiteral("opção desconhecida: --") + Nome);
        continue;
      }
      QString Valor;
      // A switch written as --nome=... is refused rather than having its value silently dropped.
      if (!O->Valor && Igual >= 0) {
        Anotar(L, QStringLiteral("a opção --%1 não aceita valor").arg(Nome));
        continue;
      }
      if (O->Valor && Igual >= 0) {
        Valor = A.mid(Igual + 1);
      } else if (O->Valor) {
        if (I + 1 >= Argumentos.size()) {
          Anotar(L, QStringLiteral("falta o valor de --") + Nome);
          continue;
        }
        // The next argument is taken as the value even when it starts with a dash: "--senha
        // --json" sets senha to "--json".
        Valor = Argumentos.at(++I);
      }
      // Both "--nome=" and an empty next argument are refused for a valued option; a switch stores
      // the empty text, which Tem still finds.
      if (O->Valor && Valor.isEmpty()) {
        Anotar(L, QStringLiteral("o valor de --%1 não pode ser vazio").arg(Nome));
        continue;
      }
      // Definida is checked before Definir, so a repeated option is reported and its first value
      // is kept.
      if (L.Argumentos.Definida(Nome)) {
        Anotar(L, QStringLiteral("a opção --%1 foi dada mais de uma vez").arg(Nome));
        continue;
      }
      // Every other member of the group that was already given is a conflict; each one is passed
      // to Anotar, but only the first can reach the user.
      if (O->Grupo != 0) {
        for (const TOpcao *Outra : DoGrupo(Comando, O->Grupo)) {
          if (Outra != O && L.Argumentos.Definida(Texto(Outra->Nome)))
            Anotar(L, QStringLiteral("use --%1 ou --%2, não as duas").arg(Texto(Outra->Nome), Nome));
        }
      }
      L.Argumentos.Definir(Nome, Valor);
    }
  }
  // Positional counts and required options are judged only after the options parse cleanly, so a
  // misspelled option is not also reported as a missing one.
  if (!L.Erro.isEmpty())
    return L;
  for (qsizetype I = 0; I < Posicionais.size(); ++I) {
    // Parsing stops at the first surplus positional: with two declared and three given, the third
    // is named.
    if (I >= qsizetype(Comando.Posicionais.size())) {
      Anotar(L, QStringLiteral("argumento inesperado: ") + Posicionais.at(I));
      return L;
    }
    L.Argumentos.AdicionarPosicional(Posicionais.at(I));
  }
  if (Posicionais.size() < qsizetype(Comando.Posicionais.size())) {
    // Posicionais.size() indexes the first declaration left unfilled: with one given of two
    // declared, the second is named.
    Anotar(L, QStringLiteral("falta ") + Texto(Comando.Posicionais[std::size_t(Posicionais.size())].Nome));
    return L;
  }
  QList<int> GruposVistos;
  for (const TOpcao &O : Comando.Opcoes) {
    // Group 0 is never recorded, so each ungrouped required option is checked on its own, while a
    // group is checked once, at its first required member.
    if (!O.Obrigatoria || GruposVistos.contains(O.Grupo))
      continue;
    if (O.Grupo == 0) {
      if (!L.Argumentos.Tem(O.Nome))
        Anotar(L, QStringLiteral("falta a opção --") + Texto(O.Nome));
      continue;
    }
    GruposVistos.append(O.Grupo);
    QStringList Nomes;
    bool Alguma = false;
    for (const TOpcao *M : DoGrupo(Comando, O.Grupo)) {
      Nomes.append(QStringLiteral("--") + Texto(M->Nome));
      Alguma = Alguma || L.Argumentos.Tem(M->Nome);
    }
    // Any single member satisfies a required group; the message lists all of them.
    if (!Alguma)
      Anotar(L, QStringLiteral("falta uma das opções ") + Nomes.join(QStringLiteral(" ou ")));
  }
  return L;
}

} // namespace

// Skips argv[0] and decodes each argument as UTF-8.
QStringList ArgumentosDe(int argc, char **argv) {
  QStringList Argumentos;
  for (int I = 1; I < argc; ++I)
    Argumentos.append(QString::fromUtf8(argv[I]));
  return Argumentos;
}

QString Ajuda(const TPrograma &Programa, const TComando *Comando) {
  // A null command gives the program-wide help.
  return Comando ? AjudaDoComando(Programa, *Comando) : AjudaDoPrograma(Programa);
}

namespace {
// Qt's worker pool is destroyed when QtCore is unloaded, and on Windows that is after
// the system has ended every other thread: the pool then waits forever for threads
// that are gone, and the program, its work done, never ends (now and then, under Wine).
// A QCoreApplication would empty the pool on its way out; these programs have none.
class TPoolVazioAoFim {
public:
  TPoolVazioAoFim() = default;
  // Waits until the default pool has no running task, while its threads still exist.
  ~TPoolVazioAoFim() { TWorkerPool::Default().waitForDone(); }
  TPoolVazioAoFim(const TPoolVazioAoFim &) = delete;
  TPoolVazioAoFim &operator=(const TPoolVazioAoFim &) = delete;
};
} // namespace

int ExecutarPrograma(const TPrograma &Programa, QStringList Argumentos) {
  // Declared first, so its destructor runs on every way out of this function, including after the
  // command throws.
  const TPoolVazioAoFim Pool;
  DefinirNomePrograma(Texto(Programa.Nome));
  Messages::SetPresenter(std::make_shared<TConsoleMessagePresenter>(Texto(Programa.Nome)));
  if (Argumentos.isEmpty())
    return UsoIncorreto(Programa, nullptr, QStringLiteral("falta o comando"));
  // takeFirst leaves only the command's own arguments for Ler.
  const QString Nome = Argumentos.takeFirst();
  if (EhAjuda(Nome)) {
    // The help text always ends in a newline, and chopped(1) drops it.
    Imprimir(AjudaDoPrograma(Programa).chopped(1));
    return 0;
  }
  if (EhVersao(Nome))
    return MostrarVersao(Programa);
  const auto Comando = std::find_if(Programa.Comandos.begin(), Programa.Comandos.end(),
                                    [&Nome](const TComando &C) { return Nome == QLatin1String(C.Nome); });
  // A leading dash means an option stood where the command name belongs, and the message says so.
  if (Comando == Programa.Comandos.end())
    return UsoIncorreto(Programa, nullptr,
                        (Nome.startsWith(QLatin1Char('-')) ? QStringLiteral("opção desconhecida: ")
                                                           : QStringLiteral("comando desconhecido: ")) +
                            Nome);
  const TLeitura Lida = Ler(*Comando, Argumentos);
  // Help wins over version and over any parse mistake: "kapinst cmd --bogus --help" prints help
  // and returns 0.
  if (Lida.Ajuda) {
    Imprimir(AjudaDoComando(Programa, *Comando).chopped(1));
    return 0;
  }
  if (Lida.Versao)
    return MostrarVersao(Programa);
  if (!Lida.Erro.isEmpty())
    return UsoIncorreto(Programa, &*Comando, Lida.Erro);
  try {
    // A command that finds its arguments wrong after parsing throws EUsoIncorreto and gets the
    // same message, hint and status as a parse error.
    return Comando->Executar(Lida.Argumentos);
  } catch (const EUsoIncorreto &E) {
    return UsoIncorreto(Programa, &*Comando, E.Motivo);
  }
}
