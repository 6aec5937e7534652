// The maker's values: the web addresses of its help articles and support page, and the
// store's notification mail account kept in the table email_notificacao_sistema.
#pragma once

#include "Service/Database.h"

#include <QString>
#include <QVariant>

// Secure transport of the notification mail.
enum class TTipoCrypt { tcAmbos = 0, tcSomenteSSL = 1, tcSomenteTLS = 2 };

class TConstantesKapClass {
public:
  TConstantesKapClass() = delete;

  static QString GetUrlAjudaIpServidor(); // finding the database server's address
  static QString GetUrlSuporteTecnico();  // customer area and technical support
  static QString GetUrlGrFinger();        // registering the fingerprint reader's library
  static QString GetUrlMidas();           // registering midas.dll
  static QString GetUrlFonteOrator();     // installing the ORATOR fonts
  static QString GetUrlDicaTolv();        // the desktop shortcut to the video channel

  // The first row of email_notificacao_sistema, one column each. Query errors pass on,
  // except in GetSMTPSenha, which answers "" for any failure.
  static QString GetSMTPEmpresa(TConnection &Conn);             // host
  static qint32 GetSMTPPorta(TConnection &Conn);                // porta, 0 when not a number
  static QString GetSMTPUsuario(TConnection &Conn);             // email
  static QString GetSMTPSenha(TConnection &Conn);               // senha, deciphered
  static bool GetSMTPUtilizaCriptografia(TConnection &Conn);    // utiliza_criptografia = "S"
  static TTipoCrypt GetSMTPTipoCriptografia(TConnection &Conn); // tipo_criptografia
  static QString GetSMTPTipoCriptografiaAsString(TConnection &Conn);

  // Value as text, blanks removed at both ends, as a decimal integer; Default otherwise.
  static qint32 VarToIntDef(const QVariant &Value, qint32 Default);
  // "S" SSL only, "T" TLS only, anything else (letter case counts) either.
  static TTipoCrypt StringToTipoCrypt(const QString &TipoCriptografia);
};
