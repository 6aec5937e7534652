// <FaixaIP>: any text is either refused with a message or gives a range within the
// limit whose first and last addresses are real dotted quads in order.
#include "Apoio.h"

#include "Service/FaixaIP.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dados, std::size_t Tamanho) {
  const QString Entrada = Fuzz::Texto(Dados, Tamanho);
  TIPRange Faixa;
  QString Erro;
  if (!TFaixaIP::TryParse(Entrada, Faixa, Erro)) {
    FUZZ_CHECK(!Erro.isEmpty());
    return 0;
  }
  FUZZ_CHECK(Erro.isEmpty());
  FUZZ_CHECK(!Faixa.IsEmpty());
  FUZZ_CHECK(Faixa.Count() <= TFaixaIP::MaximoEnderecos);
  const auto Primeiro = Faixa.NumberAt(0);
  const auto Ultimo = Faixa.NumberAt(Faixa.Count() - 1);
  FUZZ_CHECK(Primeiro && Ultimo && *Primeiro <= *Ultimo);
  FUZZ_CHECK(std::uint64_t(*Ultimo) - *Primeiro + 1 == Faixa.Count());
  FUZZ_CHECK(TIPRange::ParseAddress(Faixa.At(0)) == Primeiro);
  FUZZ_CHECK(TIPRange::ParseAddress(Faixa.At(Faixa.Count() - 1)) == Ultimo);
  // The range describes itself in a form the parser reads back to the same range.
  FUZZ_CHECK(TFaixaIP::Parse(Faixa.Describe().contains(QLatin1Char('-'))
                                 ? Faixa.Describe()
                                 : Faixa.Describe() + QLatin1Char('-') + Faixa.Describe()) == Faixa);
  return 0;
}
