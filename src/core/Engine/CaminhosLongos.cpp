#include "Engine/CaminhosLongos.h"

#include "CaminhoNoWindows.h"
#include "Helper/Caminhos.h"

#include <optional>
#include <vector>

namespace {

using Platform::TPastaSegura;

// One folder of the walk: its entries in the order of the names, the next one to look at.
struct TNivel {
  std::optional<TPastaSegura> Pasta;
  QStringList Prefixo; // its path below the terminal folder
  std::vector<std::pair<std::string, TPastaSegura::Tipo>> Entradas;
  std::size_t Proxima = 0;
};

} // namespace

qint64 TCaminhosLongos::Comprimento(const QString &Dir, const QStringList &Partes) {
  return qint64(Platform::ComprimentoNoWindows((Dir + Partes.join(SeparadorDePastas())).toStdString()));
}

bool TCaminhosLongos::Cabe(qint64 Comprimento) {
  return Comprimento <= qint64(Platform::MaiorCaminhoNoWindows);
}

// Depth first, without recursion; a folder whose own path is too long is not entered,
// so the walk goes no deeper than the longest path allowed.
QList<TCaminhoLongo> TCaminhosLongos::Recusar(const TPastaSegura &Novo, const QString &Dir) {
  QList<TCaminhoLongo> Recusados;
  std::vector<TNivel> Niveis;
  Niveis.push_back({Novo.Duplicar(), QStringList(), Novo.Entradas()});
  while (!Niveis.empty()) {
    TNivel &Atual = Niveis.back();
    if (Atual.Proxima == Atual.Entradas.size()) {
      Niveis.pop_back();
      continue;
    }
    const auto [Nome, TipoDaEntrada] = Atual.Entradas[Atual.Proxima++];
    const QStringList Partes = Atual.Prefixo + QStringList(QString::fromStdString(Nome));
    const qint64 Tamanho = Comprimento(Dir, Partes);
    const bool EhPasta = TipoDaEntrada == TPastaSegura::Tipo::Pasta;
    if (!Cabe(Tamanho)) {
      Atual.Pasta->Remover(Nome);
      Recusados.append({Partes.join(QLatin1Char('/')), Tamanho, EhPasta});
    } else if (EhPasta) {
      TPastaSegura Sub = Atual.Pasta->Subpasta(Nome);
      std::vector<std::pair<std::string, TPastaSegura::Tipo>> Entradas = Sub.Entradas();
      Niveis.push_back({std::move(Sub), Partes, std::move(Entradas)});
    }
  }
  return Recusados;
}
