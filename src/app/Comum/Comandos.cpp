#include "Comum/Comandos.h"

#include "Comum/Saida.h"
#include "Service/Messages.h"

#include <algorithm>
#include <map>

namespace {

QString Texto(const char *Utf8) { return QString::fromUtf8(Utf8); }

bool EhAjuda(const QString &A) { return A == QLatin1String("--help") || A == QLatin1String("-h"); }
bool EhVersao(const QString &A) { return A == QLatin1String("--version"); }

QString Invocacao(const TPrograma &Programa, const TComando *Comando) {
  QString Nome = Texto(Programa.Nome);
  if (Comando)
    Nome += QLatin1Char(' ') + Texto(Comando->Nome);
  return Nome;
}

QString FormaDaOpcao(const TOpcao &O) {
  QString Forma = QStringLiteral("--") + Texto(O.Nome);
  if (O.Valor)
    Forma += QLatin1Char(' ') + Texto(O.Valor);
  return Forma;
}

QList<const TOpcao *> DoGrupo(const TComando &Comando, int Grupo) {
  QList<const TOpcao *> Membros;
  for (const TOpcao &O : Comando.Opcoes) {
    if (O.Grupo == Grupo)
      Membros.append(&O);
  }
  return Membros;
}

// "--servidor HOST (--usuario CODIGO | --senha-do-dia) [--json] TEXTO"
QString Sinopse(const TComando &Comando) {
  QStringList Partes;
  QList<int> GruposVistos;
  for (const TOpcao &O : Comando.Opcoes) {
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
  if (!Comando.Posicionais.empty())
    Partes.append(QStringLiteral("[--]"));
  for (const TPosicional &P : Comando.Posicionais)
    Partes.append(Texto(P.Nome));
  return Partes.join(QLatin1Char(' '));
}

// Two columns: the forms padded to the widest one, then the descriptions.
QString Colunas(const QList<std::pair<QString, QString>> &Linhas) {
  qsizetype Largura = 0;
  for (const auto &[Forma, Descricao] : Linhas)
    Largura = std::max(Largura, Forma.size());
  QString Saida;
  for (const auto &[Forma, Descricao] : Linhas)
    Saida += QStringLiteral("  %1   %2\n").arg(Forma, -int(Largura)).arg(Descricao);
  return Saida;
}

QString AjudaDoComando(const TPrograma &Programa, const TComando &Comando) {
  QString Saida = QStringLiteral("Uso: %1 %2\n\n%3\n")
                      .arg(Invocacao(Programa, &Comando), Sinopse(Comando), Texto(Comando.Descricao));
  if (!Comando.Posicionais.empty()) {
    QList<std::pair<QString, QString>> Linhas;
    for (const TPosicional &P : Comando.Posicionais)
      Linhas.append({Texto(P.Nome), Texto(P.Descricao)});
    Saida += QStringLiteral("\nArgumentos:\n") + Colunas(Linhas);
  }
  QList<std::pair<QString, QString>> Opcoes;
  for (const TOpcao &O : Comando.Opcoes)
    Opcoes.append({FormaDaOpcao(O), Texto(O.Descricao)});
  Opcoes.append({QStringLiteral("-h, --help"), QStringLiteral("mostra esta ajuda")});
  Opcoes.append({QStringLiteral("--version"), QStringLiteral("mostra a versão")});
  Saida +=
      QStringLiteral("\nOpções (também na forma --opção=valor; -- encerra as opções):\n") + Colunas(Opcoes);
  if (!Comando.Detalhes.isEmpty())
    Saida += QLatin1Char('\n') + Comando.Detalhes + QLatin1Char('\n');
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
  QString Saida = QStringLiteral("Uso: %1 COMANDO [OPÇÕES]\n\n%2\n\nComandos:\n")
                      .arg(Texto(Programa.Nome), Texto(Programa.Descricao));
  for (const TComando &C : Programa.Comandos)
    Saida += QStringLiteral("  %1 %2\n      %3\n").arg(Texto(C.Nome), Sinopse(C), Texto(C.Descricao));
  Saida += QStringLiteral("\n  -h, --help   mostra esta ajuda; '%1 COMANDO --help' mostra a de um comando\n"
                          "  --version    mostra a versão\n")
               .arg(Texto(Programa.Nome));
  if (!Programa.Detalhes.isEmpty())
    Saida += QLatin1Char('\n') + Programa.Detalhes + QLatin1Char('\n');
  return Saida;
}

int UsoIncorreto(const TPrograma &Programa, const TComando *Comando, const QString &Motivo) {
  ImprimirDiagnostico(Motivo);
  ImprimirErro(QStringLiteral("Use '%1 --help'.").arg(Invocacao(Programa, Comando)));
  return StatusUsoIncorreto;
}

int MostrarVersao(const TPrograma &Programa) {
  Imprimir(QStringLiteral("%1 %2").arg(Texto(Programa.Nome), QStringLiteral(KAP_VERSAO)));
  return 0;
}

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
    if (FimDasOpcoes || A == QLatin1String("-") || !A.startsWith(QLatin1Char('-'))) {
      Posicionais.append(A);
    } else if (A == QLatin1String("--")) {
      FimDasOpcoes = true;
    } else if (EhAjuda(A)) {
      L.Ajuda = true;
    } else if (EhVersao(A)) {
      L.Versao = true;
    } else if (!A.startsWith(QLatin1String("--"))) {
      Anotar(L, QStringLiteral("opção desconhecida: ") + A);
    } else {
      const qsizetype Igual = A.indexOf(QLatin1Char('='));
      const QString Nome = A.mid(2, Igual < 0 ? -1 : Igual - 2);
      const TOpcao *O = OpcaoDeNome(Comando, Nome);
      if (!O) {
        Anotar(L, QStringLiteral("opção desconhecida: --") + Nome);
        continue;
      }
      QString Valor;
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
        Valor = Argumentos.at(++I);
      }
      if (O->Valor && Valor.isEmpty()) {
        Anotar(L, QStringLiteral("o valor de --%1 não pode ser vazio").arg(Nome));
        continue;
      }
      if (L.Argumentos.Definida(Nome)) {
        Anotar(L, QStringLiteral("a opção --%1 foi dada mais de uma vez").arg(Nome));
        continue;
      }
      if (O->Grupo != 0) {
        for (const TOpcao *Outra : DoGrupo(Comando, O->Grupo)) {
          if (Outra != O && L.Argumentos.Definida(Texto(Outra->Nome)))
            Anotar(L, QStringLiteral("use --%1 ou --%2, não as duas").arg(Texto(Outra->Nome), Nome));
        }
      }
      L.Argumentos.Definir(Nome, Valor);
    }
  }
  if (!L.Erro.isEmpty())
    return L;
  for (qsizetype I = 0; I < Posicionais.size(); ++I) {
    if (I >= qsizetype(Comando.Posicionais.size())) {
      Anotar(L, QStringLiteral("argumento inesperado: ") + Posicionais.at(I));
      return L;
    }
    L.Argumentos.AdicionarPosicional(Posicionais.at(I));
  }
  if (Posicionais.size() < qsizetype(Comando.Posicionais.size())) {
    Anotar(L, QStringLiteral("falta ") + Texto(Comando.Posicionais[std::size_t(Posicionais.size())].Nome));
    return L;
  }
  QList<int> GruposVistos;
  for (const TOpcao &O : Comando.Opcoes) {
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
    if (!Alguma)
      Anotar(L, QStringLiteral("falta uma das opções ") + Nomes.join(QStringLiteral(" ou ")));
  }
  return L;
}

} // namespace

QStringList ArgumentosDe(int argc, char **argv) {
  QStringList Argumentos;
  for (int I = 1; I < argc; ++I)
    Argumentos.append(QString::fromUtf8(argv[I]));
  return Argumentos;
}

QString Ajuda(const TPrograma &Programa, const TComando *Comando) {
  return Comando ? AjudaDoComando(Programa, *Comando) : AjudaDoPrograma(Programa);
}

int ExecutarPrograma(const TPrograma &Programa, QStringList Argumentos) {
  DefinirNomePrograma(Texto(Programa.Nome));
  Messages::SetPresenter(std::make_shared<TConsoleMessagePresenter>(Texto(Programa.Nome)));
  if (Argumentos.isEmpty())
    return UsoIncorreto(Programa, nullptr, QStringLiteral("falta o comando"));
  const QString Nome = Argumentos.takeFirst();
  if (EhAjuda(Nome)) {
    Imprimir(AjudaDoPrograma(Programa).chopped(1));
    return 0;
  }
  if (EhVersao(Nome))
    return MostrarVersao(Programa);
  const auto Comando = std::find_if(Programa.Comandos.begin(), Programa.Comandos.end(),
                                    [&Nome](const TComando &C) { return Nome == QLatin1String(C.Nome); });
  if (Comando == Programa.Comandos.end())
    return UsoIncorreto(Programa, nullptr,
                        (Nome.startsWith(QLatin1Char('-')) ? QStringLiteral("opção desconhecida: ")
                                                           : QStringLiteral("comando desconhecido: ")) +
                            Nome);
  const TLeitura Lida = Ler(*Comando, Argumentos);
  if (Lida.Ajuda) {
    Imprimir(AjudaDoComando(Programa, *Comando).chopped(1));
    return 0;
  }
  if (Lida.Versao)
    return MostrarVersao(Programa);
  if (!Lida.Erro.isEmpty())
    return UsoIncorreto(Programa, &*Comando, Lida.Erro);
  try {
    return Comando->Executar(Lida.Argumentos);
  } catch (const EUsoIncorreto &E) {
    return UsoIncorreto(Programa, &*Comando, E.Motivo);
  }
}
