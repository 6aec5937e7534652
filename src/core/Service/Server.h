// Finding the store's database servers and checking a chosen one. A server in the
// result lists is one store database on one host. The automatic search is
// TServerSearch, the identification of one host TServerProbe. Stateless; every
// connection is opened for one purpose and freed at once.
#pragma once

#include "Service/Database.h"
#include "Service/ServerSearch.h"
#include "Threading/CancelToken.h"
#include "Types/IPRange.h"
#include "Types/Servidores.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class ServerService {
public:
  ServerService() = delete;

  using TProgressoBusca = TServerSearch::TProgresso;

  // Automatic search over NetworkService::GetSearchRange (the <FaixaIP> tag, else
  // the local network), with the default credentials of TConfiguracao. Servers come
  // in the order their identification ended. A malformed <FaixaIP> raises
  // EFaixaIPInvalida before anything is probed. Cancelling the token stops it: no
  // new address is probed, what is under way ends, and the partial list is returned.
  static TServidores GetAllNetwork(const ICancelTokenPtr &CancelToken);
  // Incompletos, when given, receives the addresses whose identification did not
  // complete (sorted): the probe login or a query got no answer (a frozen or vanished
  // server), or the process lacked descriptors for it. Their databases may be missing
  // from the result.
  static TServidores GetAllNetwork(const ICancelTokenPtr &CancelToken, const TIPRange &Range,
                                   const TProgressoBusca &Progresso = {}, QStringList *Incompletos = nullptr);
  // Manual search: the store databases of one host (a name is resolved by the client
  // library); no probe.
  static TServidores GetAllIp(const QString &Ip, const QString &Usuario, const QString &Senha);
  // By address (each part as three digits) and database name, without regard to case.
  static void Sort(TServidores &Servidores);
  // Package released and database structure usable: empty, else why not (one of the
  // two texts below), for the caller to report its own way. Shows nothing. Errors
  // connecting or checking the structure reach the caller.
  static QString MotivoInvalido(const TServidor &Servidor);
  // MotivoInvalido as the wizard's server steps use it: false after showing the reason
  // as a warning through the front end's presenter.
  static bool ServidorValido(const TServidor &Servidor);
  // The newest released package id, 0 when none. The first form lets a failure to
  // connect reach the caller; the second answers 0 on any error.
  static qint32 GetPacoteId(const QString &IP, const QString &DatabaseUsuario, const QString &DatabaseSenha);
  static qint32 GetPacoteId(TConnection &ConnectionAtualizador);

  static inline const QString MensagemSemPacote =
      QStringLiteral("Não foi possível recuperar o pacote de atualização ativo.\r\nVerifique as versões "
                     "liberadas no servidor antes de prosseguir.");
  static inline const QString MensagemVersaoIncompativel =
      QStringLiteral("Versão do Sistema Tolv KAP incompatível para execução do instalador de terminais. Para "
                     "execução do instalador de terminais será necessária a atualização da versão.");
};
