// Wheel steps from wheel deltas: whole steps at once, small deltas added up.
#include "View/Componentes/PassosRoda.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {
// Angulos are fed in order; Passos holds the expected return after each.
struct TCasoRoda {
  const char *Nome;
  std::vector<int> Angulos;
  std::vector<int> Passos; // after each delta
  // gtest prints only the case's name.
  friend void PrintTo(const TCasoRoda &Caso, std::ostream *Saida) { *Saida << Caso.Nome; }
};

class PassosRoda : public ::testing::TestWithParam<TCasoRoda> {};
} // namespace

TEST_P(PassosRoda, SomaOsRestos) {
  // A fresh accumulator per case; the remainder carries over between its calls.
  TPassosRoda Roda;
  std::vector<int> Obtidos;
  for (int Angulo : GetParam().Angulos)
    Obtidos.push_back(Roda.Passos(Angulo));
  EXPECT_EQ(Obtidos, GetParam().Passos);
}

// 120 per step: three -40s reach -120 for -1 on the third; 50s reach 150 for 1 leaving 30, then
// 130 for 1 more; 100 then 100 is 200 for 1 leaving 80; after 100, -40 drops the 100, and -90
// makes -130 for -1.
INSTANTIATE_TEST_SUITE_P(
    Casos, PassosRoda,
    ::testing::Values(TCasoRoda{"RodaComum", {120, -120, -240}, {1, -1, -2}},
                      TCasoRoda{"TouchpadParaBaixo", {-40, -40, -40, -40}, {0, 0, -1, 0}},
                      TCasoRoda{"TouchpadParaCima", {50, 50, 50, 50, 50}, {0, 0, 1, 0, 1}},
                      TCasoRoda{"RestoComPassoInteiro", {100, 100}, {0, 1}},
                      TCasoRoda{"MudarDeSentidoDescartaOResto", {100, -40, -90}, {0, 0, -1}},
                      TCasoRoda{"SemMovimentoVertical", {0, 0}, {0, 0}}),
    [](const ::testing::TestParamInfo<TCasoRoda> &Info) { return std::string(Info.param.Nome); });
