#include "Helper/Configuracao.h"

#include "Exceptions.h"
#include "Helper/Crypt.h"
#include "KapBuildSettings.h"
#include "Platform.h"

#include <QRegularExpression>

#include <mutex>

namespace {
std::mutex Lock;
bool ParamStringLineLida = false;
QString ParamStringLine;

bool ContemTag(const QString &Tag) {
  return TConfiguracao::GetParamStringLine().contains(Tag, Qt::CaseInsensitive);
}
} // namespace

QString TConfiguracao::GetParamStringLine() {
  std::lock_guard<std::mutex> Guard(Lock);
  if (!ParamStringLineLida) {
    ParamStringLine = QString::fromStdString(Platform::Get().RawCommandLine());
    ParamStringLineLida = true;
  }
  return ParamStringLine;
}

void TConfiguracao::ResetCache() {
  std::lock_guard<std::mutex> Guard(Lock);
  ParamStringLine.clear();
  ParamStringLineLida = false;
}

QString TConfiguracao::GetResultStringParam(const QString &ParamName, const QString &DefaultValue) {
  const QString Nome = QRegularExpression::escape(ParamName);
  const QRegularExpression Expressao(QStringLiteral("(?si)<%1>(.*?)</%1>").arg(Nome));
  const QRegularExpressionMatch Encontrado = Expressao.match(GetParamStringLine());
  return Encontrado.hasMatch() ? Encontrado.captured(1) : DefaultValue;
}

QString TConfiguracao::AllParameters() {
  const QString Programa =
      QLatin1Char('"') + QString::fromStdString(Platform::Get().ExecutablePath()) + QLatin1Char('"');
  return GetParamStringLine().remove(Programa, Qt::CaseInsensitive).trimmed();
}

QString TConfiguracao::DesktopUsuario() {
  return GetResultStringParam(QStringLiteral("DesktopUsuario"), QString());
}

QString TConfiguracao::DatabaseUsuario() {
  return GetResultStringParam(QStringLiteral("DatabaseUsuario"),
                              QString::fromUtf8(KapBuildSettings::DatabaseUsuarioPadrao));
}

QString TConfiguracao::DatabaseSenha() {
  const QString Cifrada = GetResultStringParam(QStringLiteral("DatabaseSenha"), SenhaPadraoCifrada());
  try {
    return Crypt(QStringLiteral("D"), Cifrada, ChaveSenhas());
  } catch (const EConvertError &) {
    return SenhaPadrao();
  }
}

QString TConfiguracao::FaixaIP() { return GetResultStringParam(QStringLiteral("FaixaIP"), QString()); }

bool TConfiguracao::Logger() { return ContemTag(QStringLiteral("<Log>")); }

bool TConfiguracao::NoNetworkIPRange() { return ContemTag(QStringLiteral("<NoNetworkIPRange>")); }
