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
  // refused. When the server could not be reached at that address (2002, 2003, 2005,
  // 2009), the sentence is followed by what to check, and the client library's number
  // and words come only as a technical detail.
  static QString Falha(qint32 Codigo, const QString &Mensagem,
                       const QString &Database = QStringLiteral("atualizador"));
  // An error of the database layer met anywhere else (a query, a connection lost
  // midway), for a message box or a diagnostic line.
  static QString Erro(const EDAError &Erro);
  // An address that cannot be one: the reason TEnderecoServidor gave and how an address
  // is written.
  static QString EnderecoInvalido(const QString &Motivo);

  static inline const QString CredenciaisPadraoRecusadas = QStringLiteral(
      "Não foi possível conectar a este servidor utilizando-se das credenciais de acesso padrão do "
      "sistema Tolv KAP.");
  // A refused login with credentials given in place of the defaults (the tags, or the
  // command line's variable or input).
  static inline const QString CredenciaisInformadasRecusadas =
      QStringLiteral("O servidor recusou o usuário e a senha do banco de dados informados.");
  // What to check when no server answered at the address given.
  static inline const QString OQueVerificar = QStringLiteral(
      "Verifique se o nome ou IP do servidor foi digitado corretamente; se o servidor de banco de dados "
      "está ligado e funcionando; se a porta, quando informada depois de dois-pontos (como em "
      "192.168.0.10:3307), é a do servidor e um número de 1 a 65535; e se um firewall não bloqueia a "
      "conexão a essa porta (3306 quando nenhuma é informada).");
  // The manual step's question after a refused default login.
  static inline const QString PerguntaLoginManual =
      CredenciaisPadraoRecusadas +
      QStringLiteral("\r\n\r\nDeseja informar o usuário e senha do servidor de forma manual?");

private:
  // The Portuguese sentence for the errors that do not depend on where they happened;
  // empty for the others.
  static QString Conhecida(qint32 Codigo, const QString &Database);
  // The Portuguese sentence when no server answered at the address (the leading
  // sentence of the manual step's message); empty for the other errors.
  static QString SemServidorNoEndereco(qint32 Codigo);
  static QString ComOQueVerificar(const QString &Texto, qint32 Codigo, const QString &Mensagem);
  static QString ComDetalhe(const QString &Texto, const QString &Mensagem);
  static QString NumeroEntreParenteses(qint32 Codigo);
};
