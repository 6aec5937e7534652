// The part of the safe-file module that is the same on every system: the messages, the
// lists, removing, reading, copying. What touches the system is each side's
// (ArquivoSeguroNoSistema.h).
#include "ArquivoSeguro.h"
#include "ArquivoSeguroNoSistema.h"

#include <algorithm>
#include <cerrno>

namespace Platform {
namespace {

constexpr int LimiteDeProfundidade = 256;
constexpr std::size_t TamanhoDoBloco = 65536;

} // namespace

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
    RemoverEm(Nome, 0);
  } catch (const EArquivo &E) {
    Falhar(E.Codigo(), Nome, "remover");
  }
}

void TPastaSegura::Esvaziar() const {
  try {
    EsvaziarEm(0);
  } catch (const EArquivo &E) {
    Falhar(E.Codigo(), "", "esvaziar a pasta");
  }
}

// A folder is held while it is emptied, so that it cannot be swapped for a link
// meanwhile; a link is removed itself, never followed.
void TPastaSegura::RemoverEm(const std::string &Nome, int Profundidade) const {
  const bool EhPasta = TipoDe(Nome) == Tipo::Pasta;
  if (EhPasta)
    Subpasta(Nome).EsvaziarEm(Profundidade + 1);
  NoSistema::RemoverEntrada(*this, Nome, EhPasta);
}

void TPastaSegura::EsvaziarEm(int Profundidade) const {
  if (Profundidade > LimiteDeProfundidade)
    throw EArquivo(ELOOP, "");
  for (const auto &Entrada : NoSistema::Listar(*this))
    RemoverEm(Entrada.first, Profundidade);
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
