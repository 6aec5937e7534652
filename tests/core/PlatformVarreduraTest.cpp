// The address sweep of the platform against listeners of our own on this checkout's
// loopback test net.
#include "Platform.h"
#include "posix/Varredura.h"
#include "support/Listeners.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Only loopback addresses of this checkout's test net, on a port no server uses.
QString Endereco(int Final) {
  return qEnvironmentVariable("KAP_TESTDB_NET", QStringLiteral("127.0.0")) + QLatin1Char('.') +
         QString::number(Final);
}

std::uint32_t Numero(int Final) {
  const QStringList Partes = Endereco(Final).split(QLatin1Char('.'));
  std::uint32_t N = 0;
  for (const QString &Parte : Partes)
    N = (N << 8) | Parte.toUInt();
  return N;
}

// Turns an optional predicate into the platform's cancellation check; an empty function never
// cancels.
class TPergunta : public Platform::ICancellation {
public:
  explicit TPergunta(std::function<bool()> Parar = {}) : FParar(std::move(Parar)) {}
  bool IsCancelled() override { return FParar && FParar(); }

private:
  std::function<bool()> FParar;
};

// Address -> 1 accepted, 0 not; each seen once.
std::map<std::uint32_t, int> Varrer(const Platform::AddressRange &Faixa, const Platform::SweepOptions &Opcoes,
                                    std::function<bool()> Parar = {}) {
  std::map<std::uint32_t, int> Resultados;
  TPergunta Pergunta(std::move(Parar));
  // The callback gets an offset from the start of the range, so Faixa.First plus Index gives back
  // the address. The map then catches any address that is reported twice.
  Platform::CreateNative()->SweepAddresses(Faixa, Opcoes, Pergunta, [&](std::uint64_t Index, bool Aceitou) {
    const std::uint32_t Endereco = std::uint32_t(Faixa.First + Index);
    EXPECT_FALSE(Resultados.count(Endereco)) << "reported twice";
    Resultados[Endereco] = Aceitou ? 1 : 0;
  });
  return Resultados;
}

TEST(PlatformVarredura, TellsWhichAddressesAccepted) {
  TTestListener Aberto(Endereco(201), 0, TTestListener::Aceita);
  TTestListener Mudo(Endereco(202), Aberto.Porta(), TTestListener::Silencioso);
  ASSERT_TRUE(Aberto.Ok() && Mudo.Ok());
  Platform::SweepOptions Opcoes;
  Opcoes.Port = Aberto.Porta();
  Opcoes.TimeOutMs = 300;
  // MaxInFlight of 0, 1 and 2 must all give the same answer.
  for (int EmVoo : {0, 1, 2}) {
    SCOPED_TRACE(EmVoo);
    Opcoes.MaxInFlight = EmVoo;
    // 16 addresses, .195 to .210, take in both the accepting listener at .201 and the silent one
    // at .202, which must come back as not accepted once the 300 ms time-out runs out.
    const auto Resultados = Varrer({Numero(195), 16}, Opcoes);
    ASSERT_EQ(Resultados.size(), 16u);
    for (const auto &[Ip, Aceitou] : Resultados)
      EXPECT_EQ(Aceitou, Ip == Numero(201) ? 1 : 0) << Ip;
  }
}

TEST(PlatformVarredura, AddressesThatWouldReachThisMachineAreNotTried) {
  Platform::SweepOptions Opcoes;
  Opcoes.Port = 1;
  const auto RedeZero = Varrer({0, 16}, Opcoes); // 0.0.0.x would reach this machine
  EXPECT_EQ(RedeZero.size(), 16u);
  for (const auto &[Ip, Aceitou] : RedeZero)
    EXPECT_EQ(Aceitou, 0) << Ip;
}

TEST(PlatformVarredura, StopsStartingAttemptsWhenCancelled) {
  TTestListener Mudo(Endereco(202), 0, TTestListener::Silencioso);
  ASSERT_TRUE(Mudo.Ok());
  Platform::SweepOptions Opcoes;
  Opcoes.Port = Mudo.Porta();
  Opcoes.MaxInFlight = 1;
  int Perguntas = 0;
  // The predicate answers true from its fourth call on, so with one attempt in flight the
  // 60-address sweep ends early. The silent .202 is the eighth address.
  const auto Resultados = Varrer({Numero(195), 60}, Opcoes, [&] { return ++Perguntas > 3; });
  EXPECT_LT(Resultados.size(), 60u);
  EXPECT_EQ(Resultados.count(Numero(202)), 0u); // under way when stopped: abandoned, not reported
}

TEST(PlatformVarredura, OpenFileLimitIsRaisedToTheHardLimit) {
  const std::uint64_t Limite = Platform::RaiseOpenFileLimit();
  // The raised limit must be at least 256 and no lower than the default number of attempts in
  // flight.
  EXPECT_GE(Limite, 256u);
  EXPECT_LE(std::uint64_t(Platform::DefaultMaxInFlight()), Limite);
}

} // namespace
