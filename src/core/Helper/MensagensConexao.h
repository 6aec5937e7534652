// What the user is told when a connection to a chosen server fails, by the error number
// the client library reports. Shared by the manual server step and "kapinst instalar".
#pragma once

#include <QString>

class TMensagensConexao {
public:
  TMensagensConexao() = delete;

  // The message for a failed connection to Database on the typed host; for the
  // authentication error (1045) the statement that the default credentials were
  // refused.
  static QString Falha(qint32 Codigo, const QString &Mensagem,
                       const QString &Database = QStringLiteral("atualizador"));

  static inline const QString CredenciaisPadraoRecusadas = QStringLiteral(
      "Não foi possível conectar a este servidor utilizando-se das credenciais de acesso padrão do "
      "sistema Tolv KAP.");
  // The manual step's question after a refused default login.
  static inline const QString PerguntaLoginManual =
      CredenciaisPadraoRecusadas +
      QStringLiteral("\r\n\r\nDeseja informar o usuário e senha do servidor de forma manual?");
};
