#include "Helper/EsperaServidor.h"

#include "Engine/SessaoInstalacao.h"
#include "Service/Messages.h"
#include "Textos/MensagensConexao.h"

namespace EsperaServidor {

bool SemRespostaNoTempo(const EDAError &Erro) {
  switch (Erro.ErrorCode()) {
  case 1159: // read time-out
  case 1161: // write time-out
  case 2013: // lost while waiting: the handshake or a reply did not come in time
    return true;
  case 2002:
  case 2003: {
    // A connection attempt that nobody answered, by the system's error number:
    // ETIMEDOUT, WSAETIMEDOUT.
    const QString Texto = Erro.Message();
    return Texto.contains(QLatin1String("(110)")) || Texto.contains(QLatin1String("(10060)")) ||
           Texto.contains(QLatin1String("timed out"), Qt::CaseInsensitive);
  }
  default:
    return false;
  }
}

QString MensagemSemResposta(const QString &Servidor, const EDAError &Erro) {
  return QStringLiteral("O servidor %1 não respondeu dentro do tempo limite da conexão.\r\n\r\n")
             .arg(Servidor) +
         TMensagensConexao::Erro(Erro);
}

bool ServidorValido(const TServidor &Servidor) {
  const TResultadoSessao<TServidor> Resultado =
      Executar(Servidor.IP, [Servidor] { return TSessaoInstalacao::ValidarServidor(Servidor); });
  if (Resultado.Ok())
    return true;
  Messages::Warning(Resultado.Mensagem());
  return false;
}

} // namespace EsperaServidor
