// Settings of the retail programs in "sistema_kap.ini", read from the folder of the
// running program (not the installation folder). Every read opens the file afresh; a
// missing file or key gives the default.
#pragma once

#include <QString>
#include <QVariant>

class TConfigSistemaKAP {
public:
  TConfigSistemaKAP() = delete;

  static QString NomeArquivo(); // folder of the running program + "sistema_kap.ini"
  static QString GetValue(const QString &Secao, const QString &Identificador, const QString &Default);

  // The branch code as text: the server identification's branch when
  // FilialMatriz/usa_fislogica is exactly "1", otherwise FilialMatriz/CodLogica ("0").
  static QVariant GetCodFisica();

  // Section "ip": the same server as seen from this machine, for the reconnection.
  static QString GetHostnameLocal();
  static QString GetDatabase();
  static QString GetUsuario(); // "root" by default
  // Deciphered with the stored-password key; the built-in default when it cannot be
  // deciphered; empty when the stored value is blank.
  static QString GetSenha();

  // Section "venda", key "cor": the theme colour as a colour number (0x00BBGGRR);
  // 0 when missing.
  static qint32 GetCor();
};
