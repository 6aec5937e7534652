// Finding the store's database servers and checking a chosen one. A server in the
// result lists is one store database on one host. Stateless; every connection is
// opened for one purpose and freed at once. Diagnostic lines go to LoggerService
// (only with <Log>); passwords are never logged.
#pragma once

#include "Service/Database.h"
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

  // Databases never taken for store databases (compared without regard to case).
  static inline const QStringList BANCOS_DESCONSIDERADOS = {
      QStringLiteral("atualizador"), QStringLiteral("mysql"), QStringLiteral("test"),
      QStringLiteral("information_schema"), QStringLiteral("performance_schema")};

  // Progress of an automatic search: addresses whose probe ended, of Total, and the
  // servers found so far. Called on the thread that runs the search, about every
  // 100 ms and once more at the end.
  using TProgressoBusca =
      std::function<void(std::uint64_t Sondados, std::uint64_t Total, qsizetype Encontrados)>;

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
  // Package released and database structure usable; shows its own warnings. Errors
  // connecting or checking the structure reach the caller.
  static bool ServidorValido(const TServidor &Servidor);
  // The newest released package id, 0 when none. The first form lets a failure to
  // connect reach the caller; the second answers 0 on any error.
  static qint32 GetPacoteId(const QString &IP, const QString &DatabaseUsuario, const QString &DatabaseSenha);
  static qint32 GetPacoteId(TConnection &ConnectionAtualizador);

  // The steps of a search, public for the search and its tests.
  // One probe: a login to "atualizador" with a 1-second time-out; IP or empty.
  // SemResposta, when given, tells an empty answer that is no refusal: the
  // client gave up without the server's answer (no reply in time, no descriptor...).
  static QString EstablishConnection(const QString &IP, const QString &DatabaseUsuario,
                                     const QString &DatabaseSenha, bool *SemResposta = nullptr);
  // The log line of one probe: "EstablishConnection: " IP (to 15) " = True|False".
  static void LogEstablishConnection(const QString &IP, bool Conectou);
  // Incompleto, when given, is set when the list of databases could not be read or a
  // database's identification got no answer.
  static TServidores Get(const QString &Ip, const QString &Usuario, const QString &Senha,
                         const ICancelTokenPtr &CancelToken, bool *Incompleto = nullptr);
  // Falhou, when given, is set when the list could not be read (the error is logged).
  static QStringList GetDatabases(const QString &IP, const QString &Usuario, const QString &Senha,
                                  bool *Falhou = nullptr);
  // Fills Servidor from the database's identification row; reset when there is none
  // or on any error (logged). SemResposta, when given, is set when the error was no
  // answer of the server, so the database may be a store's after all.
  static void GetDatabaseServidor(const QString &DatabaseIP, const QString &DatabaseName,
                                  const QString &DatabaseUsuario, const QString &DatabaseSenha,
                                  TServidor &Servidor, bool *SemResposta = nullptr);
  static QString GetQuery();
  static bool IsBancoDesconsiderado(const QString &Database);
  static QString TipoEmPalavras(TTipoServidor Tipo); // "ESCRITÓRIO", "LOJA", "INDEFINIDO"

  static inline const QString MensagemSemPacote =
      QStringLiteral("Não foi possível recuperar o pacote de atualização ativo.\r\nVerifique as versões "
                     "liberadas no servidor antes de prosseguir.");
  static inline const QString MensagemVersaoIncompativel =
      QStringLiteral("Versão do Sistema Tolv KAP incompatível para execução do instalador de terminais. Para "
                     "execução do instalador de terminais será necessária a atualização da versão.");

private:
  static void PreencherServidor(const TQuery &Query, const QString &DatabaseIP, const QString &DatabaseName,
                                const QString &DatabaseUsuario, const QString &DatabaseSenha,
                                TServidor &Servidor);
  static void LogErroIdentificacao(const QString &Cabecalho, const std::exception &E);
};
