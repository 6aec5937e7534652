// The part of the safe-file module that is the same on every system: the messages, the
// lists, removing, reading, copying. What touches the system is each side's
// (ArquivoSeguroNoSistema.h).
#include "ArquivoSeguro.h"
#include "ArquivoSeguroNoSistema.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace Platform {
namespace {

constexpr std::size_t TamanhoDoBloco = 65536;
// Folders a removal keeps open below the one it empties; the ones above them are let go
// on the way down and opened again from below on the way up.
constexpr std::size_t PastasAbertasNaRemocao = 32;

// Failures for lack of space on this thread, ever (see TFaltaDeEspaco).
thread_local std::uint64_t FaltasDeEspaco = 0;

bool FaltaDeEspaco(int Codigo) {
#ifdef EDQUOT
  if (Codigo == EDQUOT)
    return true;
#endif
  return Codigo == ENOSPC;
}

} // namespace

EArquivo::EArquivo(int Codigo, const std::string &Mensagem) : std::runtime_error(Mensagem), FCodigo(Codigo) {
  if (FaltaDeEspaco(Codigo))
    ++FaltasDeEspaco;
}

TFaltaDeEspaco::TFaltaDeEspaco() : FInicio(FaltasDeEspaco) {}

bool TFaltaDeEspaco::Houve() const { return FaltasDeEspaco != FInicio; }

std::string NoSistema::Mensagem(const char *Acao, const std::string &Caminho, int Codigo) {
  return std::string("Não foi possível ") + Acao + " \"" + Caminho + "\": " + DescricaoErro(Codigo) + ".";
}

void AcrescentarAoArquivo(const std::string &Caminho, std::string_view Conteudo) {
  const std::size_t Barra = Caminho.find_last_of(NoSistema::Separadores);
  const std::string Nome = Barra == std::string::npos ? Caminho : Caminho.substr(Barra + 1);
  const TPastaSegura Pasta =
      TPastaSegura::Abrir(Barra == std::string::npos ? "." : Caminho.substr(0, Barra + 1));
  int Erro = NoSistema::NomeSimples(Nome) ? 0 : EINVAL;
  TAbertoNoSistema Arquivo;
  if (Erro == 0)
    Arquivo = NoSistema::AbrirParaAcrescentar(Pasta, Nome, Erro);
  if (Erro == 0) {
    try {
      NoSistema::GravarTudo(Arquivo, Conteudo.data(), Conteudo.size());
    } catch (const EArquivo &E) {
      Erro = E.Codigo();
    }
  }
  if (!Arquivo.Fechar() && Erro == 0)
    Erro = NoSistema::ErroAtual();
  if (Erro != 0)
    throw EArquivo(Erro, NoSistema::Mensagem("gravar", Caminho, Erro));
}

void TPastaSegura::Falhar(int Codigo, const std::string &Nome, const char *Acao) const {
  throw EArquivo(Codigo, NoSistema::Mensagem(Acao, FCaminho + Nome, Codigo));
}

std::vector<std::string> TPastaSegura::Arquivos() const {
  std::vector<std::string> Nomes;
  for (auto &[Nome, TipoDaEntrada] : Entradas())
    if (TipoDaEntrada == Tipo::Arquivo)
      Nomes.push_back(std::move(Nome));
  return Nomes;
}

std::vector<std::pair<std::string, TPastaSegura::Tipo>> TPastaSegura::Entradas() const {
  std::vector<std::pair<std::string, Tipo>> Lista;
  try {
    Lista = NoSistema::Listar(*this);
  } catch (const EArquivo &E) {
    Falhar(E.Codigo(), "", "listar a pasta");
  }
  std::sort(Lista.begin(), Lista.end());
  return Lista;
}

void TPastaSegura::Remover(const std::string &Nome) const {
  if (!NoSistema::NomeSimples(Nome))
    Falhar(EINVAL, Nome, "remover");
  try {
    // A folder is held while it is emptied, so that it cannot be swapped for a link
    // meanwhile, and let go before it goes (Windows removes no folder held open); a
    // link is removed itself, never followed.
    const bool EhPasta = TipoDe(Nome) == Tipo::Pasta;
    if (EhPasta)
      Subpasta(Nome).EsvaziarTudo();
    NoSistema::RemoverEntrada(*this, Nome, EhPasta);
  } catch (const EArquivo &E) {
    Falhar(E.Codigo(), Nome, "remover");
  }
}

void TPastaSegura::Esvaziar() const {
  try {
    EsvaziarTudo();
  } catch (const EArquivo &E) {
    Falhar(E.Codigo(), "", "esvaziar a pasta");
  }
}

namespace {

// One folder on the way down of a removal: its entries still to remove.
struct TNivelDaRemocao {
  std::optional<TPastaSegura> Pasta; // none while let go
  std::string Nome;                  // in the folder above
  std::vector<std::pair<std::string, TPastaSegura::Tipo>> Restantes;
};

} // namespace

// Depth first, without recursion: any depth is walked to its end, with at most
// PastasAbertasNaRemocao folders open besides this one. A folder let go on the way down
// is opened again from its child on the way up, and only when it is the very folder it
// was (not one put in its place meanwhile). Each entry goes as the listing names it: a
// link, or anything not a folder, is unlinked itself.
void TPastaSegura::EsvaziarTudo() const {
  std::vector<TNivelDaRemocao> Niveis;
  std::vector<TIdentidade> Identidades;
  Niveis.push_back({Duplicar(), std::string(), NoSistema::Listar(*this)});
  Identidades.push_back(Identidade());
  for (;;) {
    TNivelDaRemocao &Atual = Niveis.back();
    if (Atual.Restantes.empty()) {
      if (Niveis.size() == 1)
        return;
      TNivelDaRemocao Vazio = std::move(Atual);
      Niveis.pop_back();
      Identidades.pop_back();
      TNivelDaRemocao &Acima = Niveis.back();
      if (!Acima.Pasta)
        Acima.Pasta.emplace(Vazio.Pasta->Mae(Identidades.back()));
      Vazio.Pasta.reset();
      NoSistema::RemoverEntrada(*Acima.Pasta, Vazio.Nome, true);
      continue;
    }
    auto [Nome, TipoDaEntrada] = std::move(Atual.Restantes.back());
    Atual.Restantes.pop_back();
    if (TipoDaEntrada != Tipo::Pasta) {
      NoSistema::RemoverEntrada(*Atual.Pasta, Nome, false);
      continue;
    }
    TPastaSegura Sub = Atual.Pasta->Subpasta(Nome);
    auto Lista = NoSistema::Listar(Sub);
    const TIdentidade Id = Sub.Identidade();
    if (Niveis.size() > PastasAbertasNaRemocao)
      Niveis[Niveis.size() - PastasAbertasNaRemocao].Pasta.reset();
    Niveis.push_back({std::move(Sub), std::move(Nome), std::move(Lista)});
    Identidades.push_back(Id);
  }
}

std::size_t TPastaSegura::RemoverTemporarios() const {
  std::vector<std::pair<std::string, Tipo>> Lista;
  try {
    Lista = NoSistema::Listar(*this);
  } catch (const EArquivo &E) {
    Falhar(E.Codigo(), "", "listar a pasta");
  }
  std::size_t Removidos = 0;
  for (const auto &[Nome, TipoDaEntrada] : Lista) {
    if (!EhNomeTemporario(Nome) || TipoDaEntrada == Tipo::Pasta)
      continue;
    try {
      Removidos += NoSistema::RemoverEntrada(*this, Nome, false) ? 1 : 0;
    } catch (const EArquivo &E) {
      Falhar(E.Codigo(), Nome, "remover");
    }
  }
  return Removidos;
}

std::optional<std::string> TPastaSegura::Ler(const std::string &Nome, std::size_t Limite) const {
  if (!NoSistema::NomeSimples(Nome))
    Falhar(EINVAL, Nome, "ler");
  int Erro = 0;
  const TAbertoNoSistema Arquivo = NoSistema::AbrirArquivo(*this, Nome, Erro);
  if (!Arquivo) {
    if (Erro == ENOENT || Erro == ELOOP || Erro == EINVAL) // missing, a link, no regular file
      return std::nullopt;
    Falhar(Erro, Nome, "ler");
  }
  const auto Lendo = [&](const auto &Chamada) {
    try {
      return Chamada();
    } catch (const EArquivo &E) {
      Falhar(E.Codigo(), Nome, "ler");
    }
  };
  if (Lendo([&] { return NoSistema::Tamanho(Arquivo); }) > Limite)
    Falhar(EFBIG, Nome, "ler");
  std::string Bytes;
  char Bloco[TamanhoDoBloco];
  while (const std::size_t N = Lendo([&] { return NoSistema::LerBloco(Arquivo, Bloco, sizeof(Bloco)); })) {
    Bytes.append(Bloco, N);
    if (Bytes.size() > Limite)
      Falhar(EFBIG, Nome, "ler");
  }
  return Bytes;
}

TDescritor TPastaSegura::AbrirParaLer(const std::string &Nome) const {
  if (!NoSistema::NomeSimples(Nome))
    Falhar(EINVAL, Nome, "ler");
  int Erro = 0;
  TAbertoNoSistema Arquivo = NoSistema::AbrirArquivo(*this, Nome, Erro);
  if (!Arquivo)
    Falhar(Erro, Nome, "ler");
  TDescritor Descritor = NoSistema::ComoDescritor(std::move(Arquivo));
  if (!Descritor)
    Falhar(EMFILE, Nome, "ler");
  return Descritor;
}

void TPastaSegura::Gravar(const std::string &Nome, std::string_view Conteudo,
                          const TDonoArquivo &Dono) const {
  TArquivoNovo Arquivo(*this, Nome, Dono);
  Arquivo.Gravar(Conteudo.data(), Conteudo.size());
  Arquivo.Concluir();
}

// Another file system: copied through a new file, then the original removed.
void TPastaSegura::Copiar(const std::string &Nome, const TAbertoNoSistema &Origem,
                          const TPastaSegura &Destino, const std::string &NomeDestino,
                          const TDonoArquivo &Dono) const {
  TArquivoNovo Copia(Destino, NomeDestino, Dono);
  char Bloco[TamanhoDoBloco];
  for (;;) {
    std::size_t N = 0;
    try {
      N = NoSistema::LerBloco(Origem, Bloco, sizeof(Bloco));
    } catch (const EArquivo &E) {
      Falhar(E.Codigo(), Nome, "ler");
    }
    if (N == 0)
      break;
    Copia.Gravar(Bloco, N);
  }
  Copia.Concluir();
}

TPastaSegura TPastaSegura::Duplicar() const {
  TAbertoNoSistema Copia = NoSistema::Duplicado(Nativo());
  if (!Copia)
    Falhar(NoSistema::ErroAtual(), "", "abrir a pasta");
  return TPastaSegura(std::move(Copia), FCaminho);
}

// The file is made at once (under a temporary name, or at its own in Direto), on a
// handle of the folder of its own: the folder's owner may go before the file is done.
TArquivoNovo::TArquivoNovo(const TPastaSegura &Pasta, std::string Nome, TDonoArquivo Dono, Modo Forma)
    : FCaminhoPasta(Pasta.Caminho()), FNome(std::move(Nome)), FDono(Dono), FModo(Forma) {
  if (!NoSistema::NomeSimples(FNome))
    Falhar(EINVAL, "criar o arquivo");
  FPasta = NoSistema::Duplicado(Pasta.Nativo());
  if (!FPasta)
    Falhar(NoSistema::ErroAtual(), "criar o arquivo");
  if (FModo == Modo::Direto)
    CriarDireto();
  else
    CriarTemporario();
}

void TArquivoNovo::Falhar(int Codigo, const char *Acao) {
  Descartar();
  throw EArquivo(Codigo, NoSistema::Mensagem(Acao, FCaminhoPasta + FNome, Codigo));
}

void TArquivoNovo::Gravar(const void *Dados, std::size_t Tamanho) {
  if (!FArquivo)
    Falhar(EBADF, "gravar o arquivo");
  try {
    NoSistema::GravarTudo(FArquivo, static_cast<const char *>(Dados), Tamanho);
  } catch (const EArquivo &E) {
    Falhar(E.Codigo(), "gravar o arquivo");
  }
  FGravados += Tamanho;
}

} // namespace Platform
