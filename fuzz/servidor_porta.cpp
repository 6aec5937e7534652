// "host:port" as typed in the manual step (and given to kapinst): any text splits into
// a host no longer than the text and a port that is the default or the digits typed,
// and a text that is not refused for its port gives a TCP port.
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
  // What is not refused as a port no server can have connects to a real one.
  FUZZ_CHECK(TConnectionParam::PortaInvalida(Entrada) || (Porta >= 1 && Porta <= 65535));
  return 0;
}
