/*
 * Reads settings tags out of the process's raw command line. GetParamStringLine fetches the line
 * from the platform once, caches it under a mutex and hands out copies; every tag reader goes
 * through it, and only ResetCache makes it fetch again. Valued tags are found with a
 * case-insensitive, line-break-spanning pattern for <Name>…</Name>, and switches with a plain
 * substring test. ArgumentosForaDasTags finds the same matches over space-joined arguments and
 * drops the arguments they cover. A password given by DefinirDatabaseSenha overrides the tag in
 * both password readers.
 */
#include "Helper/Configuracao.h"

#include "Exceptions.h"
#include "Formatos/Crypt.h"
#include "KapBuildSettings.h"
#include "Platform.h"

#include <QRegularExpression>

#include <mutex>
#include <optional>

namespace {
// Guards the three cached values below. The tag readers take a copy of the line and search it
// outside the lock.
std::mutex Lock;
// This is a separate flag rather than an empty-string test, so an empty command line is still
// fetched only once.
bool ParamStringLineLida = false;
QString ParamStringLine;
// An empty optional means no password was given. Only DefinirDatabaseSenha sets it and only
// ResetCache clears it.
std::optional<QString> DatabaseSenhaDefinida; // under Lock

// The tags that hold a value between an opening and a closing tag, and the switches.
const char *const TagsComValor[] = {"DesktopUsuario", "DatabaseUsuario", "DatabaseSenha", "FaixaIP"};
const char *const Chaves[] = {"<Log>", "<NoNetworkIPRange>"};

// The opening tag, the shortest run of anything (line breaks included) and the closing
// tag, in any letter case: the first match is the tag's value.
QRegularExpression ExpressaoDaTag(const QString &ParamName) {
  // escape keeps a name with pattern characters literal. The lazy .*? stops at the first closing
  // tag, so "<A>x</A><A>y</A>" gives "x".
  const QString Nome = QRegularExpression::escape(ParamName);
  return QRegularExpression(QStringLiteral("(?si)<%1>(.*?)</%1>").arg(Nome));
}

bool ContemTag(const QString &Tag) {
  return TConfiguracao::GetParamStringLine().contains(Tag, Qt::CaseInsensitive);
}

struct TTrecho {
  qsizetype Inicio = 0;
  qsizetype Fim = 0; // one past the end
};

// Collects the spans [Inicio, Fim) of every valued-tag match and every switch occurrence. The
// spans may overlap and are not sorted, so Coberto scans them all.
QList<TTrecho> TrechosDeTags(const QString &Linha) {
  QList<TTrecho> Trechos;
  for (const char *Nome : TagsComValor) {
    QRegularExpressionMatchIterator I = ExpressaoDaTag(QString::fromLatin1(Nome)).globalMatch(Linha);
    while (I.hasNext()) {
      const QRegularExpressionMatch M = I.next();
      Trechos.append({M.capturedStart(), M.capturedEnd()});
    }
  }
  for (const char *Chave : Chaves) {
    const QString Tag = QString::fromLatin1(Chave);
    // The next search starts past the current occurrence, so "<Log><Log>" yields two spans,
    // starting at 0 and 5.
    for (qsizetype P = Linha.indexOf(Tag, 0, Qt::CaseInsensitive); P >= 0;
         P = Linha.indexOf(Tag, P + Tag.size(), Qt::CaseInsensitive))
      Trechos.append({P, P + Tag.size()});
  }
  return Trechos;
}

bool Coberto(const QList<TTrecho> &Trechos, qsizetype Inicio, qsizetype Fim) {
  // Example: arguments {"<FaixaIP>a", "b</FaixaIP>", "x"} join to one span [0,22). The first
  // argument at [0,10) and the second at [11,22) are covered; "x" at [23,24) is kept.
  for (const TTrecho &T : Trechos) {
    // An empty argument sits between two spaces: it is tag text only strictly inside.
    if (Inicio == Fim ? (T.Inicio < Inicio && Fim < T.Fim) : (T.Inicio <= Inicio && Fim <= T.Fim))
      return true;
  }
  return false;
}
} // namespace

// The lock is held across the platform call, so two first callers still fetch the line only once.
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
  DatabaseSenhaDefinida.reset();
  ParamStringLine.clear();
  ParamStringLineLida = false;
}

QString TConfiguracao::GetResultStringParam(const QString &ParamName, const QString &DefaultValue) {
  const QRegularExpressionMatch Encontrado = ExpressaoDaTag(ParamName).match(GetParamStringLine());
  return Encontrado.hasMatch() ? Encontrado.captured(1) : DefaultValue;
}

QString TConfiguracao::AllParameters() {
  // Every case-insensitive occurrence of the quoted executable path is removed. An unquoted path
  // stays in the result.
  const QString Programa =
      QLatin1Char('"') + QString::fromStdString(Platform::Get().ExecutablePath()) + QLatin1Char('"');
  return GetParamStringLine().remove(Programa, Qt::CaseInsensitive).trimmed();
}

QStringList TConfiguracao::ArgumentosForaDasTags(const QStringList &Argumentos) {
  const QString Linha = Argumentos.join(QLatin1Char(' '));
  const QList<TTrecho> Trechos = TrechosDeTags(Linha);
  QStringList Resto;
  qsizetype Inicio = 0;
  for (const QString &A : Argumentos) {
    if (!Coberto(Trechos, Inicio, Inicio + A.size()))
      Resto.append(A);
    // The +1 accounts for the joining space, which keeps Inicio aligned with the offsets in Linha.
    Inicio += A.size() + 1;
  }
  return Resto;
}

QString TConfiguracao::DesktopUsuario() {
  return GetResultStringParam(QStringLiteral("DesktopUsuario"), QString());
}

QString TConfiguracao::DatabaseUsuario() {
  return GetResultStringParam(QStringLiteral("DatabaseUsuario"),
                              QString::fromUtf8(KapBuildSettings::DatabaseUsuarioPadrao));
}

void TConfiguracao::DefinirDatabaseSenha(const QString &Senha) {
  std::lock_guard<std::mutex> Guard(Lock);
  DatabaseSenhaDefinida = Senha;
}

QString TConfiguracao::DatabaseSenha() {
  {
    std::lock_guard<std::mutex> Guard(Lock);
    if (DatabaseSenhaDefinida)
      return *DatabaseSenhaDefinida;
  }
  const QString Cifrada = GetResultStringParam(QStringLiteral("DatabaseSenha"), SenhaPadraoCifrada());
  try {
    return Crypt(QStringLiteral("D"), Cifrada, ChaveSenhas());
  } catch (const EConvertError &) {
    return SenhaPadrao();
  }
}

bool TConfiguracao::DatabaseSenhaDecifravel() {
  {
    std::lock_guard<std::mutex> Guard(Lock);
    if (DatabaseSenhaDefinida)
      return true;
  }
  // Two different defaults give two different answers only when the tag is absent.
  const QString Tag = QStringLiteral("DatabaseSenha");
  // With the tag absent, this gives "0" and the next call gives "1", so the answer is true. With
  // the tag present, both calls return its text, and only then is deciphering tried.
  const QString Cifrada = GetResultStringParam(Tag, QStringLiteral("0"));
  if (Cifrada != GetResultStringParam(Tag, QStringLiteral("1")))
    return true;
  try {
    Crypt(QStringLiteral("D"), Cifrada, ChaveSenhas());
    return true;
  } catch (const EConvertError &) {
    return false;
  }
}

QString TConfiguracao::FaixaIP() { return GetResultStringParam(QStringLiteral("FaixaIP"), QString()); }

// This is a substring test, so "<log>" anywhere in the line counts, even inside another tag's
// value.
bool TConfiguracao::Logger() { return ContemTag(QStringLiteral("<Log>")); }

bool TConfiguracao::NoNetworkIPRange() { return ContemTag(QStringLiteral("<NoNetworkIPRange>")); }
