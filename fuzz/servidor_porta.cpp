// "host[:port]" as typed in the manual step (and given to kapinst --servidor): any text
// is either refused with a reason, by the value type and by the connection parameters
// alike, or read into a non-empty host without blanks or colons, taken from the text,
// and a TCP port; the connection parameters carry exactly those, and the text the
// server records keep reads back to the same address.
#include "Apoio.h"

#include "Service/ConnectionParam.h"
#include "Types/EnderecoServidor.h"

namespace {
bool ParametrosRecusados(const QString &Entrada) {
  try {
    TConnectionParam::Get(Entrada, QStringLiteral("banco"), QStringLiteral("root"), QString());
    return false;
  } catch (const EEnderecoServidorInvalido &E) {
    return E.ErrorCode() == EEnderecoServidorInvalido::CodigoHostIncorreto && E.Texto() == Entrada;
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dados, std::size_t Tamanho) {
  const QString Entrada = Fuzz::Texto(Dados, Tamanho);
  QString Motivo;
  const std::optional<TEnderecoServidor> Endereco = TEnderecoServidor::TentarLer(Entrada, Motivo);
  if (!Endereco) {
    FUZZ_CHECK(!Motivo.isEmpty());
    FUZZ_CHECK(ParametrosRecusados(Entrada));
    return 0;
  }
  FUZZ_CHECK(Motivo.isEmpty());
  FUZZ_CHECK(!Endereco->Host().isEmpty() && Entrada.contains(Endereco->Host()));
  FUZZ_CHECK(!Endereco->Host().contains(QLatin1Char(':')) && !Endereco->Host().contains(QLatin1Char(' ')));
  FUZZ_CHECK(Endereco->Porta() >= 1);
  FUZZ_CHECK(Endereco->Texto() == Entrada.trimmed());
  FUZZ_CHECK(TEnderecoServidor::Ler(Endereco->Texto()) == *Endereco);
  if (!Entrada.contains(QLatin1Char(':')))
    FUZZ_CHECK(Endereco->Porta() == TEnderecoServidor::PortaPadrao && Endereco->Host() == Entrada.trimmed());
  const IConnectionParamPtr Parametros =
      TConnectionParam::Get(Entrada, QStringLiteral("banco"), QStringLiteral("root"), QString());
  FUZZ_CHECK(Parametros->GetServidor() == Endereco->Host() && Parametros->GetPorta() == Endereco->Porta());
  return 0;
}
