// "host:port" as typed in the manual step (and given to kapinst): any text splits into
// a host no longer than the text and a port that is the default or the digits typed.
#include "Apoio.h"

#include "Service/ConnectionParam.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dados, std::size_t Tamanho) {
  const QString Entrada = Fuzz::Texto(Dados, Tamanho);
  QString Servidor;
  qint32 Porta = -1;
  TConnectionParam::SetServidorEPorta(Entrada, Servidor, Porta);
  FUZZ_CHECK(Servidor.size() <= Entrada.size());
  FUZZ_CHECK(Porta >= 0);
  if (!Entrada.contains(QLatin1Char(':'))) {
    FUZZ_CHECK(Servidor == Entrada);
    FUZZ_CHECK(Porta == TConnectionParam::PortaPadrao);
  }
  const IConnectionParamPtr Parametros =
      TConnectionParam::Get(Entrada, QStringLiteral("banco"), QStringLiteral("root"), QString());
  FUZZ_CHECK(Parametros->GetServidor() == Servidor && Parametros->GetPorta() == Porta);
  return 0;
}
