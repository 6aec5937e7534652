// How long a path of the terminal is for its Windows programs, on Windows and under Wine
// (drive Z:), as a table: what decides which entries of a package are refused.
#include "CaminhoNoWindows.h"

#include <gtest/gtest.h>
#include <string>

using Platform::ComprimentoNoWindows;
using Platform::TProgramasDoTerminal;

namespace {

TEST(CaminhoNoWindows, LengthAsTheTerminalsProgramsSeeIt) {
  const std::string Fundo = "/raiz/SistemaKAP_ret/" + std::string(237, 'a'); // 258 bytes
  const struct {
    const char *Nome;
    std::string Caminho;
    TProgramasDoTerminal Programas;
    std::size_t Esperado;
  } Casos[] = {
      {"Wine puts Z: before the path", "/SistemaKAP_ret/a.exe", TProgramasDoTerminal::Wine, 23},
      {"Windows counts the path itself", "C:\\SistemaKAP_ret\\a.exe", TProgramasDoTerminal::Windows, 23},
      {"a separator of either kind is one", "C:/SistemaKAP_ret/a.exe", TProgramasDoTerminal::Windows, 23},
      {"an accented letter is one", "/Relatórios/ação.txt", TProgramasDoTerminal::Wine, 22},
      {"beyond the basic plane, two", "/\xF0\x9F\x98\x80.txt", TProgramasDoTerminal::Wine, 9},
      {"Japanese, one each", "/\xE6\x97\xA5\xE6\x9C\xAC.txt", TProgramasDoTerminal::Wine, 9},
      {"the longest path the programs open, under Wine", Fundo.substr(0, 257), TProgramasDoTerminal::Wine,
       259},
      {"one more", Fundo, TProgramasDoTerminal::Wine, 260},
  };
  for (const auto &Caso : Casos)
    EXPECT_EQ(ComprimentoNoWindows(Caso.Caminho, Caso.Programas), Caso.Esperado) << Caso.Nome;
  EXPECT_EQ(Platform::MaiorCaminhoNoWindows, 259u);
#ifdef _WIN32
  EXPECT_EQ(ComprimentoNoWindows("C:\\a.exe"), 8u);
#else
  EXPECT_EQ(ComprimentoNoWindows("/a.exe"), 8u);
#endif
}

} // namespace
