// The one form of the temporary names: every name made is recognised, and nothing a
// package or the retail system would name a file is taken for one.
#include "ArquivoSeguro.h"

#include <gtest/gtest.h>
#include <set>

TEST(NomeTemporario, EveryNameMadeIsRecognised) {
  std::set<std::string> Vistos;
  for (const std::string &Nome :
       {std::string("VemarNFe.exe"), std::string("sistema_kap.ini"), std::string("a"), std::string(300, 'x'),
        std::string("Relatório ação — 日本語.txt")}) {
    const std::string Temporario = Platform::NomeTemporario(Nome);
    EXPECT_TRUE(Platform::EhNomeTemporario(Temporario)) << Temporario;
    EXPECT_TRUE(Temporario.starts_with(std::string(".").append(Nome, 0, 10))) << Temporario;
    EXPECT_LE(Temporario.size(), 110u);
    Vistos.insert(Temporario);
  }
  EXPECT_EQ(Vistos.size(), 5u);
  // Cut where a character ends (80 bytes at most): the name stays valid UTF-8.
  EXPECT_EQ(Platform::NomeTemporario(std::string(78, 'a') + "ção").substr(0, 82),
            "." + std::string(78, 'a') + "ç.");
  EXPECT_EQ(Platform::NomeTemporario(std::string(79, 'a') + "ção").substr(0, 81),
            "." + std::string(79, 'a') + ".");
}

TEST(NomeTemporario, OtherNamesAreNot) {
  for (const char *Nome :
       {"VemarNFe.exe", ".VemarNFe.exe.novo", ".a.abcdefghijklmnop.velho", ".a.ABCDEFGHIJKLMNOP.novo",
        "a.abcdefghijklmnop.novo", "..abcdefghijklmnop.novo", ".a.abcdefghijklmno.novo",
        ".a-abcdefghijklmnop.novo", ".a.abcdefghijklmnop.novo.txt", ".novo", ""})
    EXPECT_FALSE(Platform::EhNomeTemporario(Nome)) << Nome;
  EXPECT_TRUE(Platform::EhNomeTemporario(".a.abcdefghijklmnop.novo"));
  EXPECT_TRUE(Platform::EhNomeTemporario("..x.0123456789abcdef.novo"));
}
