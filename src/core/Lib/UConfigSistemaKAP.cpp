/*
 * Reads sistema_kap.ini from the running program's folder, creating a new TIniFile on each call,
 * so every getter rereads the file. The password goes through Crypt with ChaveSenhas. GetCodFisica
 * may instead ask the server identification for the branch.
 */
#include "Lib/UConfigSistemaKAP.h"

#include "Formatos/Crypt.h"
#include "Formatos/IniFile.h"
#include "Lib/UIdentificacaoServidorClass.h"
#include "Platform.h"

#include <exception>

QString TConfigSistemaKAP::NomeArquivo() {
  return QString::fromStdString(Platform::Get().ExecutableDir()) + QStringLiteral("sistema_kap.ini");
}

QString TConfigSistemaKAP::GetValue(const QString &Secao, const QString &Identificador,
                                    const QString &Default) {
  return TIniFile(NomeArquivo()).ReadString(Secao, Identificador, Default);
}

QVariant TConfigSistemaKAP::GetCodFisica() {
  // The value is compared as text with "1", and a missing key gives "0".
  const QString UsaFisLogica = GetValue(QStringLiteral("FilialMatriz"), QStringLiteral("usa_fislogica"), "0");
  if (UsaFisLogica == QLatin1String("1"))
    return QString::number(TIdentificacaoServidor::getIdentificacaoServidor().getFilialFisicaId());
  return GetValue(QStringLiteral("FilialMatriz"), QStringLiteral("CodLogica"), QStringLiteral("0"));
}

QString TConfigSistemaKAP::GetHostnameLocal() {
  return GetValue(QStringLiteral("ip"), QStringLiteral("hostname_local"), QString());
}

QString TConfigSistemaKAP::GetDatabase() {
  return GetValue(QStringLiteral("ip"), QStringLiteral("database"), QString());
}

QString TConfigSistemaKAP::GetUsuario() {
  return GetValue(QStringLiteral("ip"), QStringLiteral("usuario"), QStringLiteral("root"));
}

QString TConfigSistemaKAP::GetSenha() {
  try {
    // A missing key yields the cipher default, which then goes through the same deciphering.
    const QString Cifrada = GetValue(QStringLiteral("ip"), QStringLiteral("senha"), SenhaPadraoCifrada());
    // A blank value, even one made only of spaces, gives an empty password before Crypt is tried.
    if (Cifrada.trimmed().isEmpty())
      return QString();
    return Crypt(QStringLiteral("D"), Cifrada, ChaveSenhas());
  } catch (const std::exception &) {
    // Any std::exception, from reading or from deciphering, gives the plain default.
    return SenhaPadrao();
  }
}

qint32 TConfigSistemaKAP::GetCor() {
  return TIniFile(NomeArquivo()).ReadInteger(QStringLiteral("venda"), QStringLiteral("cor"), 0);
}
