// What the user is told when a connection to a chosen server fails, by the error number
// the client library reports. Shared by the manual server step and "kapinst instalar".
// Every text is Portuguese; what the client library said (in English) follows only as
// a technical detail.
#pragma once

#include <QString>

class EDAError;

class TMensagensConexao {
public:
  TMensagensConexao() = delete;

  // The message for a failed connection to Database on the typed host; for the
  // authentication error (1045) the statement that the default credentials were
  // refused.
  static QString Falha(qint32 Codigo, const QString &Mensagem,
                       const QString &Database = QStringLiteral("atualizador"));
  // An error of the database layer met anywhere else (a query, a connection lost
  // midway), for a message box or a diagnostic line.
  static QString Erro(const EDAError &Erro);

  static inline const QString CredenciaisPadraoRecusadas = QStringLiteral(
      "Não foi possível conectar a este servidor utilizando-se das credenciais de acesso padrão do "
      "sistema Tolv KAP.");
  // The manual step's question after a refused default login.
  static inline const QString PerguntaLoginManual =
      CredenciaisPadraoRecusadas +
      QStringLiteral("\r\n\r\nDeseja informar o usuário e senha do servidor de forma manual?");

private:
  // The Portuguese sentence for the errors that do not depend on where they happened;
  // empty for the others.
  static QString Conhecida(qint32 Codigo, const QString &Database);
  static QString ComDetalhe(const QString &Texto, const QString &Mensagem);
  static QString NumeroEntreParenteses(qint32 Codigo);
};
