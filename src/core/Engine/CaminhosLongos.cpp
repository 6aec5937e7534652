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
  QString Prefixo; // its path below the terminal folder, with '/'
  std::vector<std::pair<std::string, TPastaSegura::Tipo>> Entradas;
  std::size_t Proxima = 0;
};

} // namespace

// Depth first, without recursion; a folder whose own path is too long is not entered,
// so the walk goes no deeper than the longest path allowed.
QList<TCaminhoLongo> TCaminhosLongos::Recusar(const TPastaSegura &Novo, const QString &Dir) {
  QList<TCaminhoLongo> Recusados;
  std::vector<TNivel> Niveis;
  Niveis.push_back({Novo.Duplicar(), QString(), Novo.Entradas()});
  while (!Niveis.empty()) {
    TNivel &Atual = Niveis.back();
    if (Atual.Proxima == Atual.Entradas.size()) {
      Niveis.pop_back();
      continue;
    }
    const auto [Nome, TipoDaEntrada] = Atual.Entradas[Atual.Proxima++];
    const QString Caminho = Atual.Prefixo + QString::fromStdString(Nome);
    const QString NoTerminal = Dir + QString(Caminho).replace(QLatin1Char('/'), SeparadorDePastas());
    const std::size_t Comprimento = Platform::ComprimentoNoWindows(NoTerminal.toStdString());
    const bool EhPasta = TipoDaEntrada == TPastaSegura::Tipo::Pasta;
    if (Comprimento > Platform::MaiorCaminhoNoWindows) {
      Atual.Pasta->Remover(Nome);
      Recusados.append({Caminho, qint64(Comprimento), EhPasta});
    } else if (EhPasta) {
      TPastaSegura Sub = Atual.Pasta->Subpasta(Nome);
      std::vector<std::pair<std::string, TPastaSegura::Tipo>> Entradas = Sub.Entradas();
      Niveis.push_back({std::move(Sub), Caminho + QLatin1Char('/'), std::move(Entradas)});
    }
  }
  return Recusados;
}
