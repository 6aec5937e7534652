// Identification of the person who installs a terminal: the rules and queries behind
// TSessaoInstalacao::Identificar, the one identification both front ends make (the
// wizard's authentication step, "kapinst instalar"), and the messages of its refusals.
// Connection and server errors propagate (EDAError, or the branch lookup's Exception);
// only the server date has a fallback (the computer's clock).
#pragma once

#include "Types/Servidores.h"
#include "Types/Usuario.h"

#include <QDateTime>
#include <QString>

class AutenticacaoService {
public:
  AutenticacaoService() = delete;

  static inline const QString MensagemInformeUsuario =
      QStringLiteral("Informe seu código de usuário e senha para continuar.");
  static inline const QString MensagemUsuarioInvalido = QStringLiteral("Usuário ou senha inválido(s).");
  static inline const QString MensagemSenhaDoDiaInvalida = QStringLiteral("Senha do dia inválida.");

  // The typed user code as a decimal integer; 0 when it is not one.
  static qint32 CodigoUsuario(const QString &Texto);
  // Whether Senha is enough to ask the server with: any text for a user of the retail
  // system (a user may have an empty password, and the stored one is compared exactly),
  // a non-blank one for the password of the day. Both front ends go by this.
  static bool SenhaInformada(bool SenhaDoDia, const QString &Senha);

  // Looks Codigo up in the table usuario of Servidor's database (not deleted, status not
  // "N") and compares the stored password with Senha exactly (letter case and blanks
  // count). True with Usuario filled (code, name, password) when they match; Usuario is
  // reset first in every case.
  static bool ValidarUsuario(const TServidor &Servidor, qint32 Codigo, const QString &Senha,
                             TUsuario &Usuario);

  // The branch's tax number and the server's date. Does nothing while CNPJ already holds
  // a non-blank text. CNPJ: the server identification's branch, else the branch of the
  // code that the retail configuration beside the program gives; empty when neither is
  // found. Data: the server's CURRENT_DATE at midnight, or the computer's clock when that
  // query fails.
  static void RecuperarCNPJData(const TServidor &Servidor, QString &CNPJ, QDateTime &Data);

  // The SQL texts, as they are sent.
  static QString SqlUsuario(qint32 Codigo);
  static inline const QString SqlCNPJIdentificacao = QStringLiteral(
      "SELECT f.cgc   FROM identificacao_servidor i   JOIN filial f     ON i.filial_id = f.filial_id ");
  // The branch code is bound as a parameter, never pasted into the text.
  static inline const QString SqlCNPJFilial =
      QStringLiteral("SELECT cgc   FROM filial  WHERE filial_id = :filial_id");
  static inline const QString SqlDataServidor = QStringLiteral("SELECT CURRENT_DATE ");
};
