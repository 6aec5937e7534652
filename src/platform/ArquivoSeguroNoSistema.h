// What each side of the safe-file module gives the part both sides share
// (ArquivoSeguro.cpp). These raise EArquivo with only the errno value: the shared part
// words the message, naming the file and what was being done.
#pragma once

#include "ArquivoSeguro.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::NoSistema {

// The characters that end a folder in a path.
#ifdef _WIN32
inline constexpr const char *Separadores = "\\/";
#else
inline constexpr const char *Separadores = "/";
#endif

// "Não foi possível <Acao> "<Caminho>": <the reason of Codigo>."
std::string Mensagem(const char *Acao, const std::string &Caminho, int Codigo);

// Names handed to the calls on a folder are one component of a path.
bool NomeSimples(const std::string &Nome);

// Every entry directly in the folder with its type (a link is not followed), in the
// order the system lists them; not "." nor "..".
std::vector<std::pair<std::string, TPastaSegura::Tipo>> Listar(const TPastaSegura &Pasta);

// Removes the entry Nome itself (a file, a link, an empty folder), never what a link
// points at; EhPasta says what the entry was found to be. False when nothing was there.
bool RemoverEntrada(const TPastaSegura &Pasta, const std::string &Nome, bool EhPasta);

// The regular file Nome open for reading. Nothing, with Erro, when it cannot be: ENOENT
// when it is missing, ELOOP when it is a link, EINVAL when it is no regular file.
TAbertoNoSistema AbrirArquivo(const TPastaSegura &Pasta, const std::string &Nome, int &Erro);
// The file as a descriptor for readers that take one (the same on POSIX; on Windows one
// of the C runtime, which then owns the handle). Nothing when none is left.
TDescritor ComoDescritor(TAbertoNoSistema Arquivo);
std::uint64_t Tamanho(const TAbertoNoSistema &Arquivo);
// Up to Tamanho bytes of the file into Bloco; 0 at its end.
std::size_t LerBloco(const TAbertoNoSistema &Arquivo, char *Bloco, std::size_t Tamanho);
void GravarTudo(const TAbertoNoSistema &Arquivo, const char *Dados, std::size_t Tamanho);

// The file Nome of the folder open for appending, made when missing (see
// AcrescentarAoArquivo); Erro is 0, or the errno value of what is wrong with it (EPERM: a
// link or a second name in its place).
TAbertoNoSistema AbrirParaAcrescentar(const TPastaSegura &Pasta, const std::string &Nome, int &Erro);

// The errno value of the system call that failed last on this thread.
int ErroAtual();

// Another handle on what Aberto holds (a folder, a file); nothing, with ErroAtual, when
// the system gives none.
TAbertoNoSistema Duplicado(TAbertoNoSistema::TValor Aberto);

} // namespace Platform::NoSistema
