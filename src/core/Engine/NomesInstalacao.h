// Names of the folders and desktop files an installation run makes.
#pragma once

#include <QString>
#include <QStringList>

struct TNomesInstalacao {
  // Terminal folder under the installation root: office server, any other server.
  static inline const QString _DIR_ESCRITORIO = QStringLiteral("SistemaKAP_esc");
  static inline const QString _DIR_RETAGUARDA = QStringLiteral("SistemaKAP_ret");

  // Desktop shortcuts, named as on Windows; the platform keeps the base name.
  static inline const QString _ATALHO_ESCRITORIO = QStringLiteral("SistemaKAP Escritório.lnk");
  static inline const QString _ATALHO_BALCAO = QStringLiteral("Balcão.lnk");
  static inline const QString _ATALHO_CAIXA = QStringLiteral("Caixa.lnk");
  static inline const QString _ATALHO_VEMAR_NFE = QStringLiteral("VemarNFe.lnk");
  static inline const QString _ATALHO_RETAGUARDA = QStringLiteral("SistemaKAP.lnk");

  // What the run writes into the terminal folder itself: a package may not bring them.
  static inline const QString VersaoUpd = QStringLiteral("version.upd");
  static inline const QStringList ArquivosDaInstalacao = {VersaoUpd, QStringLiteral("connection.conf"),
                                                          QStringLiteral("sistema_kap.ini"),
                                                          QStringLiteral("conf_vemar.ini")};
  static inline const QString PastaTemporaria = QStringLiteral("UpdateTemp");

  static inline const QString AtalhoYoutube = QStringLiteral("Tolv Prela Kap - YouTube.URL");
  static inline const QString DllGrFinger = QStringLiteral("grFingerX.dll");
  static inline const QString DllMidas = QStringLiteral("midas.dll");
  static inline const QString Fonte10 = QStringLiteral("ORATOR10.TTF");
  static inline const QString Fonte15 = QStringLiteral("ORATOR15.TTF");
};
