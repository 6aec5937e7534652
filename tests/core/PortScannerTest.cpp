/*
 * Runs the sweep checks through TPortScanner, which works on a TIPRange of textual entries instead
 * of numeric addresses. The helper keys each result by the entry's text from Faixa.At. A parsed
 * range must report only the accepting listener as accepted. Entries that are not addresses, and
 * 0.0.0.x, must be reported without acceptance. A stop predicate must end the sweep before the
 * silent address is reported, and the open-file limit is checked against the default concurrency.
 */
#include "Service/PortScanner.h"
#include "Service/FaixaIP.h"
#include "support/Listeners.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Only loopback addresses of this checkout's test net, on a port no server uses.
QString Endereco(int Final) {
  return qEnvironmentVariable("KAP_TESTDB_NET", QStringLiteral("127.0.0")) + QLatin1Char('.') +
         QString::number(Final);
}

std::map<QString, int> Varrer(const TIPRange &Faixa, const TPortScanner::TOptions &Opcoes,
                              const TPortScanner::TShouldStop &Parar = {}) {
  std::map<QString, int> Resultados; // address -> 1 accepted, 0 not; each seen once
  // Keying by Faixa.At(Index) means that any index reported twice shows up as a repeated entry.
  TPortScanner::Sweep(Faixa, Opcoes, Parar, [&](std::uint64_t Index, bool Aceitou) {
    EXPECT_FALSE(Resultados.count(Faixa.At(Index))) << "reported twice";
    Resultados[Faixa.At(Index)] = Aceitou ? 1 : 0;
  });
  return Resultados;
}

TEST(PortScanner, TellsWhichAddressesAccepted) {
  TTestListener Aberto(Endereco(201), 0, TTestListener::Aceita);
  TTestListener Mudo(Endereco(202), Aberto.Porta(), TTestListener::Silencioso);
  ASSERT_TRUE(Aberto.Ok() && Mudo.Ok());
  TPortScanner::TOptions Opcoes;
  Opcoes.Port = Aberto.Porta();
  Opcoes.TimeOutMs = 300;
  for (int EmVoo : {0, 1, 2}) {
    SCOPED_TRACE(EmVoo);
    Opcoes.MaxInFlight = EmVoo;
    // The text "<net>.195-<net>.210" parses to 16 entries.
    const auto Resultados = Varrer(TFaixaIP::Parse(Endereco(195) + QLatin1Char('-') + Endereco(210)), Opcoes);
    ASSERT_EQ(Resultados.size(), 16u);
    for (const auto &[Ip, Aceitou] : Resultados)
      EXPECT_EQ(Aceitou, Ip == Endereco(201) ? 1 : 0) << Ip.toStdString();
  }
}

TEST(PortScanner, EntriesThatAreNotReachableAddressesAreNotTried) {
  TPortScanner::TOptions Opcoes;
  Opcoes.Port = 1;
  // An empty prefix gives the bare numbers "0" to "255": 256 entries that are not addresses, each
  // still reported.
  const auto SemPrefixo = Varrer(TIPRange::Prefixed(QString()), Opcoes); // "0" … "255"
  EXPECT_EQ(SemPrefixo.size(), 256u);
  const auto RedeZero = Varrer(TIPRange::Numbers(0, 16), Opcoes); // 0.0.0.x would reach this machine
  EXPECT_EQ(RedeZero.size(), 16u);
  for (const auto *Lista : {&SemPrefixo, &RedeZero})
    for (const auto &[Ip, Aceitou] : *Lista)
      EXPECT_EQ(Aceitou, 0) << Ip.toStdString();
}

TEST(PortScanner, StopsStartingAttemptsWhenAsked) {
  TTestListener Mudo(Endereco(202), 0, TTestListener::Silencioso);
  ASSERT_TRUE(Mudo.Ok());
  TPortScanner::TOptions Opcoes;
  Opcoes.Port = Mudo.Porta();
  Opcoes.MaxInFlight = 1;
  int Perguntas = 0;
  // .195 to .254 is 60 entries, and the stop predicate answers true from its fourth call on.
  const auto Resultados = Varrer(TFaixaIP::Parse(Endereco(195) + QLatin1Char('-') + Endereco(254)), Opcoes,
                                 [&] { return ++Perguntas > 3; });
  EXPECT_LT(Resultados.size(), 60u);
  EXPECT_EQ(Resultados.count(Endereco(202)), 0u); // under way when stopped: abandoned, not reported
}

TEST(PortScanner, OpenFileLimitIsRaisedToTheHardLimit) {
  const std::uint64_t Limite = TPortScanner::RaiseOpenFileLimit();
  EXPECT_GE(Limite, 256u);
  EXPECT_LE(std::uint64_t(TPortScanner::DefaultMaxInFlight()), Limite);
}

} // namespace
