#include "Engine/PassagemFinal.h"

#include "Engine/PontoDeTeste.h"
#include "Exceptions.h"

#include <QSet>
#include <algorithm>
#include <map>

namespace {

using Platform::TDonoArquivo;
using Platform::TPastaSegura;
using TTipo = TPastaSegura::Tipo;

const QByteArray Cabecalho = QByteArrayLiteral("KAP passagem 1");
const TDonoArquivo Privada{{}, {}, 0700};

template <typename F> auto ComoEInOut(F Acao) {
  try {
    return Acao();
  } catch (const Platform::EArquivo &E) {
    throw EInOutError(QString::fromUtf8(E.what()));
  }
}

// The folders of one tree (the terminal folder, Novo, Antigo) by the path below it,
// opened once. A move of a whole folder changes what paths mean: Esquecer then.
class TArvore {
public:
  explicit TArvore(const TPastaSegura &Raiz) : FRaiz(Raiz) {}

  // The folder that holds the entry Partes; made (with Dono) when Dono is given, else
  // none when missing. A link on the way is refused.
  const TPastaSegura *Mae(const QStringList &Partes, const TDonoArquivo *Dono) {
    const TPastaSegura *Atual = &FRaiz;
    QString Caminho;
    for (qsizetype I = 0; I + 1 < Partes.size(); ++I) {
      Caminho += Partes.at(I) + QLatin1Char('/');
      auto Aberta = FPastas.find(Caminho);
      if (Aberta == FPastas.end()) {
        const std::string Nome = Partes.at(I).toStdString();
        if (!Dono && Atual->TipoDe(Nome) == TTipo::Nenhum)
          return nullptr;
        Aberta = FPastas.emplace(Caminho, Atual->Subpasta(Nome, Dono)).first;
      }
      Atual = &Aberta->second;
    }
    return Atual;
  }

  TTipo TipoDe(const QStringList &Partes) {
    const TPastaSegura *Pasta = Mae(Partes, nullptr);
    return Pasta ? Pasta->TipoDe(Partes.last().toStdString()) : TTipo::Nenhum;
  }

  void Esquecer() { FPastas.clear(); }

private:
  const TPastaSegura &FRaiz;
  std::map<QString, TPastaSegura> FPastas;
};

// The three trees of a pass.
struct TArvores {
  TArvores(const TPastaSegura &PastaTerminal, const TPastaSegura &PastaNovo, const TPastaSegura &PastaAntigo)
      : Terminal(PastaTerminal), Novo(PastaNovo), Antigo(PastaAntigo) {}
  // After a folder moved: the paths below it name other folders now.
  void Esquecer() {
    Terminal.Esquecer();
    Novo.Esquecer();
    Antigo.Esquecer();
  }
  TArvore Terminal, Novo, Antigo;
};

// Whether the terminal's folder Terminal holds nothing but what the package's folder
// Novo puts there: each of its entries is in Novo, a file as a file, a folder as a
// folder holding nothing more either, and none is another file system mounted there.
// Such a folder may be replaced whole. With CopiarAcesso, each folder of Novo gets the
// access of the terminal's on the way (for the old copy, just before the new one takes
// its place).
bool SoDoPacote(const TPastaSegura &Novo, const TPastaSegura &Terminal, bool CopiarAcesso = false) {
  if (!Terminal.MesmaMontagem(Novo))
    return false;
  if (CopiarAcesso)
    Novo.CopiarAcessoDe(Terminal);
  const auto DoPacote = Novo.Entradas(); // sorted by name
  for (const auto &[Nome, Tipo] : Terminal.Entradas()) {
    const auto No =
        std::lower_bound(DoPacote.begin(), DoPacote.end(), Nome,
                         [](const auto &Entrada, const std::string &N) { return Entrada.first < N; });
    if (No == DoPacote.end() || No->first != Nome || No->second != Tipo)
      return false;
    if (Tipo == TTipo::Pasta ? !SoDoPacote(Novo.Subpasta(Nome), Terminal.Subpasta(Nome), CopiarAcesso)
                             : Tipo != TTipo::Arquivo)
      return false;
  }
  return true;
}

// A folder that takes the place of the terminal's: the old one is set aside whole and
// looked at once more where no one else can change it. Had the store's programs put a
// file of their own in it since the plan, it is not replaced: the pass fails (and is
// undone), and the next run places that folder file by file. Otherwise the new one gets
// the old one's access and is moved in.
void SubstituirPasta(const TItemPassagem &Item, const QStringList &Partes, const TPastaSegura &Novo,
                     const TPastaSegura &Terminal, TArvores &A) {
  const std::string Nome = Partes.last().toStdString();
  const TPastaSegura &Antigo = *A.Antigo.Mae(Partes, &Privada);
  if (const TTipo Atual = Terminal.TipoDe(Nome); Atual != TTipo::Nenhum) {
    if (Atual != TTipo::Pasta || Antigo.TipoDe(Nome) != TTipo::Nenhum)
      throw EInOutError(QStringLiteral("Há um arquivo ou link no lugar da pasta \"%1\" na pasta do terminal.")
                            .arg(Item.Caminho));
    Terminal.MoverSemSubstituir(Nome, Antigo, Nome);
  }
  if (Antigo.TipoDe(Nome) == TTipo::Pasta) {
    const TPastaSegura Velha = Antigo.Subpasta(Nome), Nova = Novo.Subpasta(Nome);
    if (!SoDoPacote(Nova, Velha, true))
      throw EInOutError(QStringLiteral("A pasta \"%1\" da pasta do terminal recebeu arquivos que não são do "
                                       "pacote durante a instalação; instale de novo.")
                            .arg(Item.Caminho));
  }
  Novo.MoverSemSubstituir(Nome, Terminal, Nome);
}

// Puts Item in place, from whatever point an earlier attempt reached: what is still in
// Novo is not placed yet, and what it replaces goes to Antigo first (unless it is
// there already). Answers whether it moved anything.
bool Colocar(const TItemPassagem &Item, TArvores &A, const TDonoArquivo &DonoPastas) {
  const QStringList Partes = Item.Caminho.split(QLatin1Char('/'));
  const std::string Nome = Partes.last().toStdString();
  const TPastaSegura *Novo = A.Novo.Mae(Partes, nullptr);
  if (!Novo || Novo->TipoDe(Nome) == TTipo::Nenhum)
    return false;
  const TPastaSegura &Terminal = *A.Terminal.Mae(Partes, &DonoPastas);
  if (Item.Substitui) {
    SubstituirPasta(Item, Partes, *Novo, Terminal, A);
    A.Esquecer();
    return true;
  }
  if (Item.Pasta) {
    Novo->MoverSemSubstituir(Nome, Terminal, Nome);
    A.Novo.Esquecer();
    return true;
  }
  const TTipo Atual = Terminal.TipoDe(Nome);
  // A folder is never set aside: it may hold what is not the package's.
  if (Atual == TTipo::Pasta)
    throw EInOutError(
        QStringLiteral("Há uma pasta no lugar do arquivo \"%1\" na pasta do terminal.").arg(Item.Caminho));
  if (Atual != TTipo::Nenhum && A.Antigo.TipoDe(Partes) == TTipo::Nenhum)
    Terminal.Mover(Nome, *A.Antigo.Mae(Partes, &Privada), Nome);
  Novo->Mover(Nome, Terminal, Nome);
  return true;
}

// Puts back what Colocar did for Item, from whatever point it reached: the new entry
// back into Novo, the old one back into place.
void Desfazer(const TItemPassagem &Item, TArvores &A) {
  const QStringList Partes = Item.Caminho.split(QLatin1Char('/'));
  const std::string Nome = Partes.last().toStdString();
  const bool NoNovo = A.Novo.TipoDe(Partes) != TTipo::Nenhum;
  const bool Afastado = A.Antigo.TipoDe(Partes) != TTipo::Nenhum;
  if (NoNovo && !Afastado)
    return; // never moved
  const TPastaSegura *Terminal = A.Terminal.Mae(Partes, nullptr);
  if (!Terminal)
    return;
  // A folder moves without replacing anything: its place is free by then.
  const auto Devolver = [&](const TPastaSegura &De, const TPastaSegura &Para) {
    if (Item.Pasta)
      De.MoverSemSubstituir(Nome, Para, Nome);
    else
      De.Mover(Nome, Para, Nome);
  };
  if (!NoNovo && Terminal->TipoDe(Nome) != TTipo::Nenhum)
    Devolver(*Terminal, *A.Novo.Mae(Partes, &Privada));
  if (Afastado)
    Devolver(*A.Antigo.Mae(Partes, nullptr), *Terminal);
  if (Item.Pasta)
    A.Esquecer();
}

void DesfazerTudo(const QList<TItemPassagem> &Itens, TArvores &A) {
  for (auto Item = Itens.crbegin(); Item != Itens.crend(); ++Item)
    Desfazer(*Item, A);
}

qint64 ContarArquivos(const TPastaSegura &Pasta) {
  qint64 Total = 0;
  for (const auto &[Nome, Tipo] : Pasta.Entradas())
    Total += Tipo == TTipo::Pasta ? ContarArquivos(Pasta.Subpasta(Nome)) : 1;
  return Total;
}

void Percorrer(const TPastaSegura &Novo, const TPastaSegura &Terminal, const QString &Prefixo,
               TPlanoPassagem &Plano) {
  for (const auto &[NomeStd, Tipo] : Novo.Entradas()) {
    const QString Caminho = Prefixo + QString::fromStdString(NomeStd);
    const TTipo NoTerminal = Terminal.TipoDe(NomeStd);
    if (Tipo != TTipo::Pasta) {
      if (NoTerminal == TTipo::Pasta)
        Plano.Conflitos.append({Caminho, QStringLiteral("há uma pasta com este nome na pasta do terminal")});
      else
        Plano.Itens.append({Caminho, false, 1});
    } else if (NoTerminal == TTipo::Nenhum) {
      Plano.Itens.append({Caminho, true, ContarArquivos(Novo.Subpasta(NomeStd))});
    } else if (NoTerminal == TTipo::Pasta) {
      const TPastaSegura NovoSub = Novo.Subpasta(NomeStd), TerminalSub = Terminal.Subpasta(NomeStd);
      if (SoDoPacote(NovoSub, TerminalSub))
        Plano.Itens.append({Caminho, true, ContarArquivos(NovoSub), true});
      else
        Percorrer(NovoSub, TerminalSub, Caminho + QLatin1Char('/'), Plano);
    } else {
      Plano.Conflitos.append(
          {Caminho, QStringLiteral("há um arquivo ou link com o nome desta pasta na pasta do terminal")});
    }
  }
}

// The temporary files a killed run left in the folders the pass moves into, removed
// once per folder.
class TVarredura {
public:
  explicit TVarredura(TArvore &Terminal) : FTerminal(Terminal) {}
  void Varrer(const QString &Caminho) {
    const QStringList Partes = Caminho.split(QLatin1Char('/'));
    const QString Mae = Partes.mid(0, Partes.size() - 1).join(QLatin1Char('/'));
    if (FVarridas.contains(Mae))
      return;
    FVarridas.insert(Mae);
    if (const TPastaSegura *Pasta = FTerminal.Mae(Partes, nullptr))
      Pasta->RemoverTemporarios();
  }

private:
  TArvore &FTerminal;
  QSet<QString> FVarridas;
};

} // namespace

TPlanoPassagem TPassagemFinal::Planejar(const TPastaSegura &Novo, const TPastaSegura &Terminal) {
  return ComoEInOut([&] {
    TPlanoPassagem Plano;
    Percorrer(Novo, Terminal, QString(), Plano);
    return Plano;
  });
}

QByteArray TPassagemFinal::Diario(const QList<TItemPassagem> &Itens) {
  QByteArray Texto = Cabecalho + '\n';
  for (const TItemPassagem &Item : Itens) {
    Texto += Item.Substitui ? QByteArrayLiteral("S ")
             : Item.Pasta   ? QByteArrayLiteral("P ")
                            : QByteArrayLiteral("A ");
    Texto += QByteArray::number(Item.Arquivos) + ' ' + Item.Caminho.toUtf8().toPercentEncoding("/") + '\n';
  }
  return Texto;
}

QList<TItemPassagem> TPassagemFinal::LerDiario(const QByteArray &Texto) {
  const QList<QByteArray> Linhas = Texto.split('\n');
  const auto Danificado = [] {
    return EInOutError(QStringLiteral("o diário da instalação está danificado"));
  };
  if (Linhas.size() < 2 || Linhas.first() != Cabecalho || !Linhas.last().isEmpty())
    throw Danificado();
  QList<TItemPassagem> Itens;
  for (qsizetype I = 1; I + 1 < Linhas.size(); ++I) {
    const QList<QByteArray> Campos = Linhas.at(I).split(' ');
    bool Ok = false;
    TItemPassagem Item;
    Item.Substitui = Campos.value(0) == "S";
    Item.Pasta = Item.Substitui || Campos.value(0) == "P";
    Item.Arquivos = Campos.value(1).toLongLong(&Ok);
    Item.Caminho = QString::fromUtf8(QByteArray::fromPercentEncoding(Campos.value(2)));
    const QStringList Partes = Item.Caminho.split(QLatin1Char('/'));
    if (Campos.size() != 3 || (!Item.Pasta && Campos.value(0) != "A") || !Ok || Partes.contains(QString()) ||
        Partes.contains(QStringLiteral(".")) || Partes.contains(QStringLiteral("..")))
      throw Danificado();
    Itens << Item;
  }
  return Itens;
}

qint64 TPassagemFinal::Executar(const TPastaSegura &Terminal, const TPastaSegura &Temp,
                                const QList<TItemPassagem> &Itens, const TDonoArquivo &DonoPastas) {
  GravarDiario(Temp, Itens);
  return Mover(Terminal, Temp, Itens, DonoPastas);
}

// The journal whole at its name (renamed there), then one flush for it and for all that
// was prepared: both are on the disk before anything moves.
void TPassagemFinal::GravarDiario(const TPastaSegura &Temp, const QList<TItemPassagem> &Itens) {
  ComoEInOut([&] {
    const QByteArray Texto = Diario(Itens);
    Platform::TArquivoNovo Arquivo(Temp, NomeDiario, Privada);
    Arquivo.Gravar(Texto.constData(), std::size_t(Texto.size()));
    Arquivo.Concluir(false);
    Temp.Sincronizar();
  });
}

qint64 TPassagemFinal::Mover(const TPastaSegura &Terminal, const TPastaSegura &Temp,
                             const QList<TItemPassagem> &Itens, const TDonoArquivo &DonoPastas) {
  return ComoEInOut([&] {
    const TPastaSegura Novo = Temp.Subpasta(NomeNovo);
    const TPastaSegura Antigo = Temp.Subpasta(NomeAntigo, &Privada);
    TArvores A(Terminal, Novo, Antigo);
    TVarredura Varredura(A.Terminal);
    qint64 Colocados = 0;
    try {
      for (const TItemPassagem &Item : Itens) {
        Varredura.Varrer(Item.Caminho);
        Colocar(Item, A, DonoPastas);
        Colocados += Item.Arquivos;
        PontoDeTeste("passagem");
      }
    } catch (const std::exception &E) {
      const QString Motivo = ExceptionMessage(E);
      try {
        A.Terminal.Esquecer();
        A.Novo.Esquecer();
        DesfazerTudo(Itens, A);
      } catch (const std::exception &Desfeito) {
        throw EInOutError(Motivo +
                          QStringLiteral(" Também não foi possível pôr de volta os arquivos anteriores (") +
                          ExceptionMessage(Desfeito) +
                          QStringLiteral("); a próxima instalação nesta pasta tentará de novo."));
      }
      Temp.Remover(NomeDiario);
      throw EInOutError(Motivo);
    }
    Temp.Remover(NomeDiario);
    return Colocados;
  });
}

std::optional<TRetomada> TPassagemFinal::Retomar(const TPastaSegura &Terminal, const TPastaSegura &Temp,
                                                 const TDonoArquivo &DonoPastas) {
  return ComoEInOut([&]() -> std::optional<TRetomada> {
    const std::optional<std::string> Texto = Temp.Ler(NomeDiario);
    if (!Texto)
      return std::nullopt;
    const QList<TItemPassagem> Itens = LerDiario(QByteArray::fromStdString(*Texto));
    const TPastaSegura Novo = Temp.Subpasta(NomeNovo, &Privada);
    const TPastaSegura Antigo = Temp.Subpasta(NomeAntigo, &Privada);
    TArvores A(Terminal, Novo, Antigo);
    TVarredura Varredura(A.Terminal);
    TRetomada Retomada;
    try {
      for (const TItemPassagem &Item : Itens) {
        Varredura.Varrer(Item.Caminho);
        if (Colocar(Item, A, DonoPastas))
          Retomada.Arquivos += Item.Arquivos;
      }
    } catch (const std::exception &) {
      A.Terminal.Esquecer();
      A.Novo.Esquecer();
      DesfazerTudo(Itens, A);
      Retomada.Concluida = false;
      Retomada.Arquivos = 0;
    }
    Temp.Remover(NomeDiario);
    return Retomada;
  });
}
