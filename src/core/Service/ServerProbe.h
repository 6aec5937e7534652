// One host of the server search: the probe login to "atualizador" and the
// identification of its store databases. The automatic search runs it for every
// address that accepted; the manual search for the host the user typed. Stateless;
// every connection is opened for one purpose and freed at once. Diagnostic lines go
// to LoggerService (only with <Log>); passwords are never logged.
#pragma once

#include "Threading/CancelToken.h"
#include "Types/Servidores.h"

#include <QString>
#include <QStringList>

class TQuery;

class TServerProbe {
public:
  TServerProbe() = delete;

  // Databases never taken for store databases (compared without regard to case).
  static inline const QStringList BANCOS_DESCONSIDERADOS = {
      QStringLiteral("atualizador"), QStringLiteral("mysql"), QStringLiteral("test"),
      QStringLiteral("information_schema"), QStringLiteral("performance_schema")};

  // One probe: a login to "atualizador" with a 1-second time-out; IP or empty.
  // SemResposta, when given, tells an empty answer that is no refusal: the client gave
  // up without the server's answer (no reply in time, no descriptor...).
  static QString EstablishConnection(const QString &IP, const QString &DatabaseUsuario,
                                     const QString &DatabaseSenha, bool *SemResposta = nullptr);
  // The log line of one probe: "EstablishConnection: " IP (to 15) " = True|False".
  static void LogEstablishConnection(const QString &IP, bool Conectou);
  // The store databases of one host, identified in a parallel loop that a cancelled
  // token stops (the partial list is returned).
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

private:
  static void PreencherServidor(const TQuery &Query, const QString &DatabaseIP, const QString &DatabaseName,
                                const QString &DatabaseUsuario, const QString &DatabaseSenha,
                                TServidor &Servidor);
  static void LogErroIdentificacao(const QString &Cabecalho, const std::exception &E);
};
