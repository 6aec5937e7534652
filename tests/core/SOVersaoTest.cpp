// The Windows versions the installer recognises and refuses.
#include "Helper/SOVersao.h"

#include <gtest/gtest.h>

namespace {
// One row: platform id, major and minor as handed to the helper, the enum value expected, and
// whether that value must be refused as obsolete.
struct TCasoVersao {
  std::uint32_t Plataforma, Major, Minor;
  TSOVersao Esperada;
  bool Obsoleta;
};
} // namespace

class SOVersaoCasos : public ::testing::TestWithParam<TCasoVersao> {};

// Obsoleto gets the mapped value, not the row's expected one, so a wrong mapping fails both
// checks.
TEST_P(SOVersaoCasos, Mapeamento) {
  const TCasoVersao &C = GetParam();
  const TSOVersao V = TSOVersaoHelper::GetSOVersao(Platform::TWindowsVersion{C.Plataforma, C.Major, C.Minor});
  EXPECT_EQ(V, C.Esperada);
  EXPECT_EQ(TSOVersaoHelper::Obsoleto(V), C.Obsoleta);
}

using S = TSOVersao;
// Unlisted minors (5.3, 6.4, 10.1), unlisted majors (7, 11) and platform 3 all map to unknown,
// which is accepted. Vista, {2, 6, 0}, is the newest refused; Windows 7, {2, 6, 1}, is accepted.
INSTANTIATE_TEST_SUITE_P(
    Tabela, SOVersaoCasos,
    ::testing::Values(TCasoVersao{0, 3, 10, S::soWin32s, true}, TCasoVersao{1, 4, 0, S::soWin95, true},
                      TCasoVersao{1, 4, 10, S::soWin98, true}, TCasoVersao{1, 4, 90, S::soWinME, true},
                      TCasoVersao{2, 3, 51, S::soWinNT3, true}, TCasoVersao{2, 4, 0, S::soWinNT4, true},
                      TCasoVersao{2, 5, 0, S::soWin2000, true}, TCasoVersao{2, 5, 1, S::soWinXP, true},
                      TCasoVersao{2, 5, 2, S::soWinServer2003_XP64Pro, true},
                      TCasoVersao{2, 5, 3, S::soWinUnknown, false}, TCasoVersao{2, 6, 0, S::soWinVista, true},
                      TCasoVersao{2, 6, 1, S::soWin7, false}, TCasoVersao{2, 6, 2, S::soWin8, false},
                      TCasoVersao{2, 6, 3, S::soWin8_1, false}, TCasoVersao{2, 6, 4, S::soWinUnknown, false},
                      TCasoVersao{2, 10, 0, S::soWin10, false}, TCasoVersao{2, 10, 1, S::soWinUnknown, false},
                      TCasoVersao{2, 11, 0, S::soWinUnknown, false},
                      TCasoVersao{2, 7, 0, S::soWinUnknown, false},
                      TCasoVersao{3, 6, 0, S::soWinUnknown, false}),
    [](const ::testing::TestParamInfo<TCasoVersao> &Info) {
      // Builds each case name from its three numbers, e.g. Versao_2_6_1, because gtest parameter
      // names allow only letters, digits and underscores.
      return "Versao_" + std::to_string(Info.param.Plataforma) + "_" + std::to_string(Info.param.Major) +
             "_" + std::to_string(Info.param.Minor);
    });

// With no Windows version at all, the helper answers unknown, and unknown is not refused.
TEST(SOVersao, SemVersaoDoWindowsEDesconhecidaEAceita) {
  EXPECT_EQ(TSOVersaoHelper::GetSOVersao(std::nullopt), TSOVersao::soWinUnknown);
  EXPECT_FALSE(TSOVersaoHelper::Obsoleto(TSOVersao::soWinUnknown));
}

TEST(SOVersao, NomesEMensagem) {
  EXPECT_EQ(TSOVersaoHelper::SOVersaoToString(TSOVersao::soWinVista), QStringLiteral("Windows Vista"));
  EXPECT_EQ(TSOVersaoHelper::SOVersaoToString(TSOVersao::soWinServer2003_XP64Pro),
            QStringLiteral("Windows Server 2003, 2003 R2 ou XP Professional x64"));
  EXPECT_EQ(TSOVersaoHelper::SOVersaoToString(TSOVersao::soWinUnknown), QStringLiteral("Unknown"));
  // The message places the given name, unchanged, at the end of its last sentence.
  EXPECT_EQ(TSOVersaoHelper::MontarMensagemObsoleto(QStringLiteral("Windows Vista")),
            QStringLiteral("Não será possível prosseguir com a instalação neste computador. O instalador de "
                           "terminais não é compatível com Windows Vista."));
}
