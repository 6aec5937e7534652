// The progress line cut to the terminal's width, between whole characters.
#include "LinhaDeTerminal.h"

#include <gtest/gtest.h>

namespace {

TEST(LinhaDeTerminal, CutsBetweenWholeCharactersToTheColumns) {
  const struct {
    const char *Texto;
    int Colunas;
    const char *Cortado;
  } Casos[] = {
      {"Criando diretórios...", 80, "Criando diretórios..."},
      {"Criando diretórios...", 10, "Criando di"},
      {"Criando diretórios...", 16, "Criando diretóri"},
      {"Criando diretórios...", 14, "Criando diretó"},
      {"Interrompendo…", 14, "Interrompendo…"},
      {"Interrompendo…", 13, "Interrompendo"},
      {"日本語.txt", 5, "日本"}, // two columns each
      {"日本語.txt", 4, "日本"},
      {"Ação", 3, "Açã"},                               // precomposed: one column each
      {"Ac\xcc\xa7\xc3\xa3o", 3, "Ac\xcc\xa7\xc3\xa3"}, // a combining mark takes none
      {"abc", 0, "abc"},                                // no width known
      {"\xff\xfe"
       "abc",
       3,
       "\xff\xfe"
       "a"},                   // bytes that start no character count one each
      {"ab\xc3", 3, "ab\xc3"}, // a sequence cut short counts as one
  };
  for (const auto &C : Casos) {
    SCOPED_TRACE(std::string(C.Texto) + " / " + std::to_string(C.Colunas));
    EXPECT_EQ(Platform::CortarParaColunas(C.Texto, C.Colunas), C.Cortado);
  }
  EXPECT_EQ(Platform::ColunasDoTexto("日本語.txt"), 10);
  EXPECT_EQ(Platform::ColunasDoTexto("Interrompendo…"), 14);
  EXPECT_EQ(Platform::ColunasDaLinha(40), 39);
  EXPECT_EQ(Platform::ColunasDaLinha(0), 0);
}

} // namespace
