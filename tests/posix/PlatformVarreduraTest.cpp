// The address sweep of the platform against listeners of our own on this checkout's
// loopback test net: the raw sweep and the connect sweep, which must agree.
#include "Platform.h"
#include "posix/Varredura.h"
#include "support/Listeners.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

// The cancellation the sweeps poll: with no function it never cancels, otherwise each IsCancelled
// call runs the function, so a counting function can stop a sweep after a set number of polls.
class TPergunta : public Platform::ICancellation {
public:
  explicit TPergunta(std::function<bool()> Parar = {}) : FParar(std::move(Parar)) {}
  bool IsCancelled() override { return FParar && FParar(); }

private:
  std::function<bool()> FParar;
};

// Which sweep Varrer drives: whatever the native platform picks, the connect sweep, or the
// raw-socket sweep.
enum class TForma { Plataforma, Conexao, Bruta };

const char *Nome(TForma Forma) {
  switch (Forma) {
  case TForma::Plataforma:
    return "platform";
  case TForma::Conexao:
    return "connect";
  case TForma::Bruta:
    return "raw";
  }
  // Only reached with a value outside the enumerators; it keeps every path returning a string.
  return "";
}

// Whether this process may open a raw socket (CAP_NET_RAW).
bool PodeSocketBruto() {
  // Creating a raw TCP socket fails without CAP_NET_RAW, so success answers the question; the
  // descriptor is closed at once because only the outcome matters.
  const int Fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_TCP);
  if (Fd < 0)
    return false;
  close(Fd);
  return true;
}

// The ways to sweep this process can use.
std::vector<TForma> Formas() {
  // The platform and connect sweeps are always tried; the raw one only when the probe succeeds, so
  // loops over Formas exercise it only with the capability.
  std::vector<TForma> F{TForma::Plataforma, TForma::Conexao};
  if (PodeSocketBruto())
    F.push_back(TForma::Bruta);
  return F;
}

// Address -> 1 accepted, 0 not; each seen once.
std::map<std::uint32_t, int> Varrer(const Platform::TAddressRange &Faixa,
                                    const Platform::TSweepOptions &Opcoes, std::function<bool()> Parar = {},
                                    TForma Forma = TForma::Plataforma) {
  // The callback's index is relative to Faixa.First and is turned back into an address; a second
  // report of one address fails the test.
  std::map<std::uint32_t, int> Resultados;
  TPergunta Pergunta(std::move(Parar));
  const auto AoTerminar = [&](std::uint64_t Index, bool Aceitou) {
    const std::uint32_t Endereco = std::uint32_t(Faixa.First + Index);
    EXPECT_FALSE(Resultados.count(Endereco)) << "reported twice";
    Resultados[Endereco] = Aceitou ? 1 : 0;
  };
  switch (Forma) {
  case TForma::Plataforma:
    Platform::CreateNative()->SweepAddresses(Faixa, Opcoes, Pergunta, AoTerminar);
    break;
  case TForma::Conexao:
    Platform::SweepWithConnections(Faixa, Opcoes, Pergunta, AoTerminar);
    break;
  case TForma::Bruta: {
    bool Repassou = false;
    // This form is meant to test only the raw path, so both a refusal and a quiet hand-over to
    // connections (Repassou) count as failures.
    EXPECT_TRUE(Platform::SweepWithRawSocket(Faixa, Opcoes, Pergunta, AoTerminar, &Repassou))
        << "no raw socket";
    EXPECT_FALSE(Repassou) << "the raw socket failed and connections did the work";
    break;
  }
  }
  return Resultados;
}

// Drops CAP_NET_RAW from this process (a child of the test), as an ordinary user has it.
bool TirarSocketBruto() {
  // Version 3 of the capability calls uses two 32-bit data words; CAP_NET_RAW selects its word and
  // bit. Clearing it from permitted as well as effective means the process cannot raise it again.
  __user_cap_header_struct Cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct Dados[2]{};
  if (syscall(SYS_capget, &Cabecalho, Dados) != 0)
    return false;
  const unsigned Bit = 1u << (CAP_NET_RAW % 32);
  Dados[CAP_NET_RAW / 32].effective &= ~Bit;
  Dados[CAP_NET_RAW / 32].permitted &= ~Bit;
  Dados[CAP_NET_RAW / 32].inheritable &= ~Bit;
  return syscall(SYS_capset, &Cabecalho, Dados) == 0;
}

TEST(PlatformVarredura, TellsWhichAddressesAccepted) {
  // Mudo shares Aberto's port but stays silent, so the range .195 to .210 holds one address that
  // accepts, one that never answers within TimeOutMs, and the rest refusing.
  TTestListener Aberto(Endereco(201), 0, TTestListener::Aceita);
  TTestListener Mudo(Endereco(202), Aberto.Porta(), TTestListener::Silencioso);
  ASSERT_TRUE(Aberto.Ok() && Mudo.Ok());
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = Aberto.Porta();
  Opcoes.TimeOutMs = 300;
  for (const TForma Forma : Formas())
    for (int EmVoo : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << Nome(Forma) << " " << EmVoo);
      // Each of these in-flight settings must give the same 16 answers.
      Opcoes.MaxInFlight = EmVoo;
      const auto Resultados = Varrer({Numero(195), 16}, Opcoes, {}, Forma);
      ASSERT_EQ(Resultados.size(), 16u);
      for (const auto &[Ip, Aceitou] : Resultados)
        EXPECT_EQ(Aceitou, Ip == Numero(201) ? 1 : 0) << Ip;
    }
}

// The whole /24 of the test net, listeners that accept, one that stays silent, the
// rest refusing: both sweeps give exactly the same answers.
TEST(PlatformVarredura, RawSweepFindsWhatTheConnectSweepFinds) {
  if (!PodeSocketBruto())
    GTEST_SKIP() << "no CAP_NET_RAW: the raw sweep needs root";
  // Listeners at .1, .130 and .255 check the middle and the last address of the range, with the
  // silent .131 beside an accepting one.
  TTestListener Primeiro(Endereco(1), 0, TTestListener::Aceita);
  TTestListener Meio(Endereco(130), Primeiro.Porta(), TTestListener::Aceita);
  TTestListener Ultimo(Endereco(255), Primeiro.Porta(), TTestListener::Aceita);
  TTestListener Mudo(Endereco(131), Primeiro.Porta(), TTestListener::Silencioso);
  ASSERT_TRUE(Primeiro.Ok() && Meio.Ok() && Ultimo.Ok() && Mudo.Ok());
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = Primeiro.Porta();
  Opcoes.TimeOutMs = 300;
  // Numero(0) is the .0 address; a count of 256 covers .0 to .255.
  const Platform::TAddressRange Faixa{Numero(0), 256};
  const auto Conexao = Varrer(Faixa, Opcoes, {}, TForma::Conexao);
  const auto Bruta = Varrer(Faixa, Opcoes, {}, TForma::Bruta);
  EXPECT_EQ(Bruta, Conexao);
  std::map<std::uint32_t, int> Esperado;
  for (int Final = 0; Final < 256; ++Final)
    Esperado[Numero(Final)] = (Final == 1 || Final == 130 || Final == 255) ? 1 : 0;
  EXPECT_EQ(Bruta, Esperado);
}

// Without CAP_NET_RAW (an ordinary user) the raw sweep declines before any result and
// the platform's sweep still finds the listener by connecting.
TEST(PlatformVarredura, WithoutRawSocketsTheConnectSweepAnswers) {
  TTestListener Aberto(Endereco(201), 0, TTestListener::Aceita);
  ASSERT_TRUE(Aberto.Ok());
  // The capability is dropped only in a forked child; the child reports through its exit code,
  // which the parent decodes, and uses _exit so that it skips the exit-time cleanup the process
  // inherited from the parent.
  const pid_t Filho = fork();
  ASSERT_GE(Filho, 0);
  if (Filho == 0) {
    if (!TirarSocketBruto() || PodeSocketBruto())
      _exit(2);
    Platform::TSweepOptions Opcoes;
    Opcoes.Port = Aberto.Porta();
    Opcoes.TimeOutMs = 300;
    TPergunta Nunca;
    int Relatados = 0;
    // With the capability gone, the raw sweep must answer false and call the callback no times at
    // all.
    const bool Bruta = Platform::SweepWithRawSocket({Numero(195), 16}, Opcoes, Nunca,
                                                    [&](std::uint64_t, bool) { ++Relatados; });
    if (Bruta || Relatados != 0)
      _exit(3);
    int Aceitos = 0, Total = 0;
    Platform::CreateNative()->SweepAddresses({Numero(195), 16}, Opcoes, Nunca,
                                             [&](std::uint64_t Index, bool A) {
                                               ++Total;
                                               // An accept at index 6 (that is, 201 - 195) adds 1
                                               // and any other accept adds 100, so a total of 1
                                               // means exactly the right address accepted.
                                               Aceitos += (A && Index == 201 - 195) ? 1 : (A ? 100 : 0);
                                             });
    _exit(Total == 16 && Aceitos == 1 ? 0 : 4);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Filho, &Status, 0), Filho);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0)
      << "2: capability not dropped, 3: raw sweep did not decline, 4: wrong results";
}

TEST(PlatformVarredura, SettingForcesTheConnectSweep) {
  TTestListener Aberto(Endereco(201), 0, TTestListener::Aceita);
  ASSERT_TRUE(Aberto.Ok());
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = Aberto.Porta();
  Opcoes.TimeOutMs = 300;
  // This assumes KAP_VARREDURA is unset when the test starts; the variable is unset again before
  // the ASSERT below, so a failure cannot leave it behind for other tests.
  EXPECT_FALSE(Platform::ConnectSweepForced());
  setenv("KAP_VARREDURA", "conexao", 1);
  EXPECT_TRUE(Platform::ConnectSweepForced());
  const auto Resultados = Varrer({Numero(195), 16}, Opcoes);
  unsetenv("KAP_VARREDURA");
  ASSERT_EQ(Resultados.size(), 16u);
  for (const auto &[Ip, Aceitou] : Resultados)
    EXPECT_EQ(Aceitou, Ip == Numero(201) ? 1 : 0) << Ip;
}

TEST(PlatformVarredura, AddressesThatWouldReachThisMachineAreNotTried) {
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = 1;
  const auto RedeZero = Varrer({0, 16}, Opcoes); // 0.0.0.x would reach this machine
  EXPECT_EQ(RedeZero.size(), 16u);
  for (const auto &[Ip, Aceitou] : RedeZero)
    EXPECT_EQ(Aceitou, 0) << Ip;
}

TEST(PlatformVarredura, StopsStartingAttemptsWhenCancelled) {
  TTestListener Mudo(Endereco(202), 0, TTestListener::Silencioso);
  ASSERT_TRUE(Mudo.Ok());
  Platform::TSweepOptions Opcoes;
  Opcoes.Port = Mudo.Porta();
  // Only one attempt at a time; the function below reports cancellation from its fourth poll on,
  // so fewer than all 60 addresses may be reported.
  Opcoes.MaxInFlight = 1;
  for (const TForma Forma : Formas()) {
    SCOPED_TRACE(Nome(Forma));
    int Perguntas = 0;
    const auto Resultados = Varrer(
        {Numero(195), 60}, Opcoes, [&] { return ++Perguntas > 3; }, Forma);
    EXPECT_LT(Resultados.size(), 60u);
    EXPECT_EQ(Resultados.count(Numero(202)), 0u); // under way when stopped: abandoned, not reported
  }
}

TEST(PlatformVarredura, OpenFileLimitIsRaisedToTheHardLimit) {
  // The answer is the raised limit, which must be at least 256 and large enough for the default
  // number of attempts in flight.
  const std::uint64_t Limite = Platform::RaiseOpenFileLimit();
  EXPECT_GE(Limite, 256u);
  EXPECT_LE(std::uint64_t(Platform::DefaultMaxInFlight()), Limite);
}

} // namespace
