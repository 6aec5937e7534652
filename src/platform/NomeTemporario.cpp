// The one form of the temporary names the installer makes beside a file it writes, the
// same on every system, so that a later run recognises what an earlier one left behind.
#include "ArquivoSeguro.h"

#include <random>

namespace Platform {
namespace {

constexpr std::size_t TamanhoSufixo = 16;
constexpr std::string_view Fim = ".novo";
// Short enough for any file system and path limit, whatever the length of the name.
constexpr std::size_t LimiteDoNome = 80;

// Lower-case letters and digits: the same name on a file system that ignores case.
constexpr std::string_view Letras = "abcdefghijklmnopqrstuvwxyz0123456789";

// Where a UTF-8 text may be cut without splitting a character.
std::size_t Corte(const std::string &Nome, std::size_t Limite) {
  if (Nome.size() <= Limite)
    return Nome.size();
  std::size_t Posicao = Limite;
  while (Posicao > 0 && (static_cast<unsigned char>(Nome[Posicao]) & 0xC0) == 0x80)
    --Posicao;
  return Posicao;
}

} // namespace

std::string NomeTemporario(const std::string &Nome) {
  static thread_local std::mt19937_64 Gerador{std::random_device{}()};
  std::string Temporario = ".";
  Temporario.append(Nome, 0, Corte(Nome, LimiteDoNome));
  Temporario += '.';
  for (std::size_t I = 0; I < TamanhoSufixo; ++I)
    Temporario += Letras[Gerador() % Letras.size()];
  Temporario += Fim;
  return Temporario;
}

bool EhNomeTemporario(std::string_view Nome) {
  // "." + at least one character + "." + the suffix + ".novo"
  if (Nome.size() < 1 + 1 + 1 + TamanhoSufixo + Fim.size() || Nome.front() != '.' || !Nome.ends_with(Fim))
    return false;
  const std::string_view Sufixo = Nome.substr(Nome.size() - Fim.size() - TamanhoSufixo, TamanhoSufixo);
  if (Nome[Nome.size() - Fim.size() - TamanhoSufixo - 1] != '.')
    return false;
  return Sufixo.find_first_not_of(Letras) == std::string_view::npos;
}

} // namespace Platform
