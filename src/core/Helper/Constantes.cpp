/*
 * Gives the build-time web addresses from KapBuildSettings and the notification mail account from
 * the table email_notificacao_sistema. Each SMTP getter issues its own SELECT of one column, so
 * reading the whole account takes one query per field. Text columns go through Texto, porta and
 * utiliza_criptografia look at the raw QVariant, and tipo_criptografia is mapped by
 * StringToTipoCrypt.
 */
#include "Helper/Constantes.h"

#include "Formatos/Crypt.h"
#include "KapBuildSettings.h"

#include <exception>

namespace {

// The column name is placed into the SQL as given, and the query has no WHERE or ORDER BY.
QVariant Coluna(TConnection &Conn, const char *Nome) {
  return TDatabase::GetValue(
      Conn, QStringLiteral("SELECT %1 FROM email_notificacao_sistema").arg(QLatin1String(Nome)));
}

// NULL and a missing row read as "".
QString Texto(TConnection &Conn, const char *Nome) { return Coluna(Conn, Nome).toString(); }

} // namespace

QString TConstantesKapClass::GetUrlAjudaIpServidor() {
  return QString::fromUtf8(KapBuildSettings::UrlAjudaIpServidor);
}
QString TConstantesKapClass::GetUrlSuporteTecnico() {
  return QString::fromUtf8(KapBuildSettings::UrlSuporteTecnico);
}
QString TConstantesKapClass::GetUrlGrFinger() { return QString::fromUtf8(KapBuildSettings::UrlGrFinger); }
QString TConstantesKapClass::GetUrlMidas() { return QString::fromUtf8(KapBuildSettings::UrlMidas); }
QString TConstantesKapClass::GetUrlFonteOrator() {
  return QString::fromUtf8(KapBuildSettings::UrlFonteOrator);
}
QString TConstantesKapClass::GetUrlDicaTolv() { return QString::fromUtf8(KapBuildSettings::UrlDicaTolv); }

QString TConstantesKapClass::GetSMTPEmpresa(TConnection &Conn) { return Texto(Conn, "host"); }

qint32 TConstantesKapClass::GetSMTPPorta(TConnection &Conn) { return VarToIntDef(Coluna(Conn, "porta"), 0); }

QString TConstantesKapClass::GetSMTPUsuario(TConnection &Conn) { return Texto(Conn, "email"); }

QString TConstantesKapClass::GetSMTPSenha(TConnection &Conn) {
  // Any std::exception, from the query or from Crypt, gives "".
  try {
    return Crypt(QStringLiteral("D"), Texto(Conn, "senha"), ChaveSenhas());
  } catch (const std::exception &) {
    return QString();
  }
}

bool TConstantesKapClass::GetSMTPUtilizaCriptografia(TConnection &Conn) {
  const QVariant Valor = Coluna(Conn, "utiliza_criptografia");
  // A value-less QVariant reads as "N". Only an exact "S" is true, so "s" or " S" is false.
  return (Valor.isValid() ? Valor.toString() : QStringLiteral("N")) == QStringLiteral("S");
}

TTipoCrypt TConstantesKapClass::GetSMTPTipoCriptografia(TConnection &Conn) {
  return StringToTipoCrypt(Texto(Conn, "tipo_criptografia"));
}

QString TConstantesKapClass::GetSMTPTipoCriptografiaAsString(TConnection &Conn) {
  return Texto(Conn, "tipo_criptografia");
}

qint32 TConstantesKapClass::VarToIntDef(const QVariant &Value, qint32 Default) {
  bool Ok = false;
  // Examples: " 25 " gives 25, while "25a" and "" give Default.
  const qint32 Numero = Value.toString().trimmed().toInt(&Ok, 10);
  return Ok ? Numero : Default;
}

TTipoCrypt TConstantesKapClass::StringToTipoCrypt(const QString &TipoCriptografia) {
  if (TipoCriptografia == QStringLiteral("S"))
    return TTipoCrypt::tcSomenteSSL;
  if (TipoCriptografia == QStringLiteral("T"))
    return TTipoCrypt::tcSomenteTLS;
  return TTipoCrypt::tcAmbos;
}
