// What the fuzz targets share: the input as text, and a check that reports and aborts
// (libFuzzer keeps the input that made a target abort).
#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

// The bytes as the programs receive outside text: UTF-8, invalid sequences replaced.
inline QString Texto(const std::uint8_t *Dados, std::size_t Tamanho) {
  return QString::fromUtf8(reinterpret_cast<const char *>(Dados), qsizetype(Tamanho));
}

[[noreturn]] inline void Falhar(const char *Condicao, const char *Arquivo, int Linha) {
  std::fprintf(stderr, "%s:%d: violated: %s\n", Arquivo, Linha, Condicao);
  std::abort();
}

} // namespace Fuzz

#define FUZZ_CHECK(Condicao)                                                                                 \
  do {                                                                                                       \
    if (!(Condicao))                                                                                         \
      Fuzz::Falhar(#Condicao, __FILE__, __LINE__);                                                           \
  } while (0)
