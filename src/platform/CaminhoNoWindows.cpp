#include "CaminhoNoWindows.h"

namespace Platform {

std::size_t ComprimentoNoWindows(const std::string &Caminho, TProgramasDoTerminal Programas) {
  std::size_t Unidades = Programas == TProgramasDoTerminal::Wine ? 2 : 0; // "Z:"
  for (const char C : Caminho) {
    const unsigned char Byte = static_cast<unsigned char>(C);
    if ((Byte & 0xC0) == 0x80)
      continue; // a continuation byte adds nothing
    // Beyond the basic plane (four bytes in UTF-8), UTF-16 takes two units.
    Unidades += Byte >= 0xF0 ? 2 : 1;
  }
  return Unidades;
}

std::size_t ComprimentoNoWindows(const std::string &Caminho) {
#ifdef _WIN32
  return ComprimentoNoWindows(Caminho, TProgramasDoTerminal::Windows);
#else
  return ComprimentoNoWindows(Caminho, TProgramasDoTerminal::Wine);
#endif
}

} // namespace Platform
