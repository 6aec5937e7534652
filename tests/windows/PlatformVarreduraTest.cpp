// The address sweep of the Windows platform against listeners of our own on this
// checkout's loopback test net only.
#include "ApoioWindows.h"
#include "Platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace ApoioWindows;

namespace {

// Answers the sweep's cancellation question. With no function given it never reports cancelled;
// otherwise FParar is called on every IsCancelled, so a counting lambda can see how often the
// sweep asks.
class TPergunta : public Platform::ICancellation {
public:
  explicit TPergunta(std::function<bool()> Parar = {}) : FParar(std::move(Parar)) {}
  bool IsCancelled() override { return FParar && FParar(); }

private:
  std::function<bool()> FParar;
};

// Address -> 1 accepted, 0 not; each seen once.
std::map<std::uint32_t, int> Varrer(const Platform::TAddressRange &Faixa,
                                    const Platform::TSweepOptions &Opcoes, std::function<bool()> Parar = {}) {
  std::map<std::uint32_t, int> Resultados;
  TPergunta Pergunta(std::move(Parar));
  // Index is the offset inside the range, so the address is rebuilt from First: with First =
  // Endereco(195), Index 6 is Endereco(201).
  Platform::CreateNative()->SweepAddresses(Faixa, Opcoes, Pergunta, [&](std::uint64_t Index, bool Aceitou) {
    const std::uint32_t Endereco = std::uint32_t(Faixa.First + Index);
    EXPECT_FALSE(Resultados.count(Endereco)) << "reported twice";
    Resultados[Endereco] = Aceitou ? 1 : 0;
  });
  return Resultados;
}

// Sixteen addresses from 195 cover 195 to 210, so the accepting 201 and 205 and the silent 202 all
// fall inside. Each MaxInFlight value (0, 1, 2) must give the same answers.
TEST(PlatformWindowsVarredura, TellsWhichAddressesAccepted) {
  TOuvinte Aberto(201, 0, TOuvinte::Aceita);
  ASSERT_TRUE(Aberto.Ok());
  // The other listeners reuse the port Aberto got, so a sweep on one port reaches all three.
  TOuvinte Outro(205, Aberto.Porta(), TOuvinte::Aceita);
  // A listener that never answers must still be reported, as not accepted, once the 300 ms
  // time-out passes.
  TOuvinte Mudo(202, Aberto.Porta(), TOuvinte::Silencioso);
  ASSERT_TRUE(Outro.Ok() && Mudo.Ok());
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = Aberto.Porta();
  Opcoes.TimeOutMs = 300;
  for (int EmVoo : {0, 1, 2}) {
    SCOPED_TRACE(EmVoo);
    Opcoes.MaxInFlight = EmVoo;
    const auto Resultados = Varrer({Endereco(195), 16}, Opcoes);
    ASSERT_EQ(Resultados.size(), 16u);
    for (const auto &[Ip, Aceitou] : Resultados)
      EXPECT_EQ(Aceitou, Ip == Endereco(201) || Ip == Endereco(205) ? 1 : 0) << Ip;
  }
}

// The whole test net at once: every attempt in flight together, exactly the
// listening addresses found.
TEST(PlatformWindowsVarredura, WholeNetInOneGo) {
  TOuvinte Primeiro(10, 0, TOuvinte::Aceita);
  ASSERT_TRUE(Primeiro.Ok());
  TOuvinte Segundo(130, Primeiro.Porta(), TOuvinte::Aceita);
  TOuvinte Terceiro(254, Primeiro.Porta(), TOuvinte::Aceita);
  ASSERT_TRUE(Segundo.Ok() && Terceiro.Ok());
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = Primeiro.Porta();
  Opcoes.TimeOutMs = 1000;
  // Starting at Endereco(0), 256 addresses span the whole test net, so the three listeners must be
  // the only ones found.
  const auto Resultados = Varrer({Endereco(0), 256}, Opcoes);
  ASSERT_EQ(Resultados.size(), 256u);
  std::set<std::uint32_t> Aceitos;
  for (const auto &[Ip, Aceitou] : Resultados) {
    if (Aceitou)
      Aceitos.insert(Ip);
  }
  EXPECT_EQ(Aceitos, (std::set<std::uint32_t>{Endereco(10), Endereco(130), Endereco(254)}));
}

TEST(PlatformWindowsVarredura, UnansweredAttemptsEndWithTheTimeOut) {
  TOuvinte Mudo(202, 0, TOuvinte::Silencioso);
  ASSERT_TRUE(Mudo.Ok());
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = Mudo.Porta();
  Opcoes.TimeOutMs = 200;
  const auto Resultados = Varrer({Endereco(202), 1}, Opcoes);
  ASSERT_EQ(Resultados.size(), 1u);
  EXPECT_EQ(Resultados.begin()->second, 0);
}

TEST(PlatformWindowsVarredura, AddressesThatWouldReachThisMachineAreNotTried) {
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = 1;
  // These are the raw addresses 0 to 15. Every one must still be reported once, as not accepted,
  // though none is tried.
  const auto RedeZero = Varrer({0, 16}, Opcoes); // 0.0.0.x would reach this machine
  EXPECT_EQ(RedeZero.size(), 16u);
  for (const auto &[Ip, Aceitou] : RedeZero)
    EXPECT_EQ(Aceitou, 0) << Ip;
}

TEST(PlatformWindowsVarredura, StopsStartingAttemptsWhenCancelled) {
  TOuvinte Mudo(202, 0, TOuvinte::Silencioso);
  ASSERT_TRUE(Mudo.Ok());
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = Mudo.Porta();
  Opcoes.MaxInFlight = 1;
  Opcoes.TimeOutMs = 60000;
  int Perguntas = 0;
  // The first three asks answer "go on" and every later ask answers "stop". With one attempt at a
  // time and a 60 s time-out, the silent 202 cannot finish before the stop, so the sweep cannot
  // reach all 60 addresses.
  const auto Resultados = Varrer({Endereco(195), 60}, Opcoes, [&] { return ++Perguntas > 3; });
  EXPECT_LT(Resultados.size(), 60u);
  EXPECT_EQ(Resultados.count(Endereco(202)), 0u); // under way when stopped: abandoned, not reported
}

TEST(PlatformWindowsVarredura, CancelledBeforeStartTriesNothing) {
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = 1;
  // Cancelled from the very first ask, so no attempt starts and nothing is reported.
  const auto Resultados = Varrer({Endereco(1), 50}, Opcoes, [] { return true; });
  EXPECT_TRUE(Resultados.empty());
}

// An error of the caller's callback ends the sweep and reaches the caller.
TEST(PlatformWindowsVarredura, CallbackErrorEndsTheSweep) {
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = 1;
  TPergunta Nunca;
  int Chamadas = 0;
  EXPECT_THROW(Platform::CreateNative()->SweepAddresses({Endereco(1), 50}, Opcoes, Nunca,
                                                        [&](std::uint64_t, bool) {
                                                          // The third report throws; Chamadas staying at 3
                                                          // shows that no report follows the throw.
                                                          if (++Chamadas == 3)
                                                            throw std::runtime_error("parou");
                                                        }),
               std::runtime_error);
  EXPECT_EQ(Chamadas, 3);
}

} // namespace
