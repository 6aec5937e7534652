/*
 * Measures and cuts UTF-8 text by terminal columns: Ler decodes one code point at a time, Largura
 * gives its width, and both public functions walk the text with them.
 */
#include "LinhaDeTerminal.h"

#include <cstdint>

namespace Platform {
namespace {

// The code point that starts at I, and how many bytes it takes; a byte that starts no
// valid sequence counts as one character of its own.
std::uint32_t Ler(const std::string &Texto, std::size_t I, std::size_t &Tamanho) {
  const auto Byte = [&Texto](std::size_t J) { return static_cast<unsigned char>(Texto[J]); };
  const unsigned char B = Byte(I);
  std::size_t Continuacoes = 0;
  std::uint32_t Codigo = B;
  if (B >= 0xF0 && B < 0xF8) {
    Continuacoes = 3;
    Codigo = B & 0x07u;
  } else if (B >= 0xE0) {
    Continuacoes = 2;
    Codigo = B & 0x0Fu;
  } else if (B >= 0xC0) {
    Continuacoes = 1;
    Codigo = B & 0x1Fu;
  }
  // A sequence whose continuation bytes would run past the end counts as one character. For
  // example, a three-byte lead at I = size - 2 gives I + 2 = size.
  const bool Truncada = Continuacoes > 0 && I + Continuacoes >= Texto.size();
  if (B >= 0xF8 || Truncada) {
    Tamanho = 1;
    return B;
  }
  for (std::size_t J = 1; J <= Continuacoes; ++J) {
    if ((Byte(I + J) & 0xC0u) != 0x80u) {
      Tamanho = 1;
      return B;
    }
    // Each continuation adds six bits. For example, C3 A7 gives (0x03 << 6) | 0x27 = 0xE7.
    Codigo = (Codigo << 6) | (Byte(I + J) & 0x3Fu);
  }
  Tamanho = Continuacoes + 1;
  return Codigo;
}

int Largura(std::uint32_t C) {
  if (C < 0x20 || (C >= 0x7F && C < 0xA0))
    return 0;
  if ((C >= 0x0300 && C <= 0x036F) || (C >= 0x1AB0 && C <= 0x1AFF) || (C >= 0x20D0 && C <= 0x20FF) ||
      (C >= 0xFE20 && C <= 0xFE2F) || C == 0x200B || C == 0x200C || C == 0x200D)
    return 0;
  if ((C >= 0x1100 && C <= 0x115F) || (C >= 0x2E80 && C <= 0xA4CF && C != 0x303F) ||
      (C >= 0xAC00 && C <= 0xD7A3) || (C >= 0xF900 && C <= 0xFAFF) || (C >= 0xFE30 && C <= 0xFE4F) ||
      (C >= 0xFF00 && C <= 0xFF60) || (C >= 0xFFE0 && C <= 0xFFE6) || (C >= 0x1F300 && C <= 0x1F64F) ||
      (C >= 0x1F900 && C <= 0x1F9FF) || (C >= 0x20000 && C <= 0x3FFFD))
    return 2;
  return 1;
}

} // namespace

int ColunasDoTexto(const std::string &Utf8) {
  int Colunas = 0;
  // Ler sets Tamanho to at least 1, so the loop always advances; a stray continuation byte is one
  // step of width 1.
  for (std::size_t I = 0, Tamanho = 0; I < Utf8.size(); I += Tamanho)
    Colunas += Largura(Ler(Utf8, I, Tamanho));
  return Colunas;
}

std::string CortarParaColunas(const std::string &Utf8, int Colunas) {
  if (Colunas <= 0)
    return Utf8;
  int Usadas = 0;
  for (std::size_t I = 0, Tamanho = 0; I < Utf8.size(); I += Tamanho) {
    const int L = Largura(Ler(Utf8, I, Tamanho));
    // The cut falls before the character that would overflow. For example, a wide character with
    // one column left is dropped whole, so the result may be one column short.
    if (Usadas + L > Colunas)
      return Utf8.substr(0, I);
    Usadas += L;
  }
  return Utf8;
}

} // namespace Platform
