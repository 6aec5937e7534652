#include "Service/Server.h"

#include "Exceptions.h"
#include "Helper/Configuracao.h"
#include "Helper/Instalador.h"
#include "Helper/VersaoValida.h"
#include "Service/Messages.h"
#include "Service/Network.h"
#include "Service/ServerProbe.h"
#include "Threading/ThreadDaJanela.h"

#include <algorithm>
#include <atomic>

namespace {
const QString BancoAtualizador = QStringLiteral("atualizador");
} // namespace

TServidores ServerService::GetAllNetwork(const ICancelTokenPtr &CancelToken) {
  return GetAllNetwork(CancelToken, NetworkService::GetSearchRange());
}

TServidores ServerService::GetAllNetwork(const ICancelTokenPtr &CancelToken, const TIPRange &Range,
                                         const TProgressoBusca &Progresso, QStringList *Incompletos) {
  TThreadDaJanela::ExigirFora("ServerService::GetAllNetwork");
  TServerSearch Busca(CancelToken, TConfiguracao::DatabaseUsuario(), TConfiguracao::DatabaseSenha(),
                      Progresso);
  TServidores Servidores = Busca.Run(Range);
  if (Incompletos)
    *Incompletos = Busca.Incompletos();
  return Servidores;
}

TServidores ServerService::GetAllIp(const QString &Ip, const QString &Usuario, const QString &Senha) {
  return TServerProbe::Get(Ip, Usuario, Senha, TCancelToken::Create());
}

void ServerService::Sort(TServidores &Servidores) {
  std::sort(Servidores.begin(), Servidores.end(), [](const TServidor &A, const TServidor &B) {
    return A.ComparerString().compare(B.ComparerString(), Qt::CaseInsensitive) < 0;
  });
}

bool ServerService::ServidorValido(const TServidor &Servidor) {
  const QString Motivo = MotivoInvalido(Servidor);
  if (Motivo.isEmpty())
    return true;
  Messages::Warning(Motivo);
  return false;
}

QString ServerService::MotivoInvalido(const TServidor &Servidor) {
  if (GetPacoteId(Servidor.IP, Servidor.Usuario, Servidor.Senha) <= 0)
    return MensagemSemPacote;
  if (IsVersaoValida(Servidor))
    return QString();
  return MensagemVersaoIncompativel;
}

qint32 ServerService::GetPacoteId(const QString &IP, const QString &DatabaseUsuario,
                                  const QString &DatabaseSenha) {
  TConnectionPtr Conn =
      TDatabase::GetConnection(TConnectionParam::Get(IP, BancoAtualizador, DatabaseUsuario, DatabaseSenha));
  return GetPacoteId(*Conn);
}

qint32 ServerService::GetPacoteId(TConnection &ConnectionAtualizador) {
  try {
    const QVariant Valor = TDatabase::GetValue(
        ConnectionAtualizador, QStringLiteral("SELECT MAX(pacote_id) FROM pacote WHERE liberado = \"S\""));
    if (!Valor.isValid() || Valor.isNull())
      return 0;
    bool Ok = false;
    const qint32 Id = Valor.toString().trimmed().toInt(&Ok);
    return Ok ? Id : 0;
  } catch (const std::exception &) {
    return 0;
  }
}
