// The installer utilities; IsVersaoValida is apart (VersaoValida.h).
#include "Helper/Instalador.h"

#include "Exceptions.h"
#include "Helper/Caminhos.h"
#include "Helper/Configuracao.h"
#include "Platform.h"
#include "Threading/ThreadDaJanela.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// A Windows mask: "*.*" (or none) is every file, with or without an extension.
QString Mascara(const QString &Ext) {
  // Examples: "" and "*.*" become "*", while "*.zip" passes unchanged.
  return Ext.isEmpty() || Ext == QLatin1String("*.*") ? QStringLiteral("*") : Ext;
}

} // namespace

QString PreencheTxt(const QString &Texto, const QString &Preenchedor, qint32 Tamanho) {
  // Example: PreencheTxt("ab", "0", 5) gives "ab000". A Texto longer than Tamanho comes back
  // whole, and a longer Preenchedor is repeated whole, so ("ab", "xy", 5) gives "abxyxyxy".
  const qsizetype Faltam = Tamanho - Texto.size();
  return Faltam > 0 ? Texto + Preenchedor.repeated(Faltam) : Texto;
}

QString GetFileDir(const QString &DirName, const QString &Ext) {
  TThreadDaJanela::ExigirFora("GetFileDir");
  if (DirName.isEmpty())
    return QString();
  // The final separator lets Pasta + Nome form a path: "C:\Temp" and "a.zip" give "C:\Temp\a.zip".
  const QString Pasta = ComSeparadorFinal(DirName);
  // Files only: no folders and, without QDir::Hidden, no hidden files.
  const QStringList Nomes =
      QDir(Pasta).entryList({Mascara(Ext)}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  QString Lista;
  for (const QString &Nome : Nomes)
    Lista += Pasta + Nome + QStringLiteral("\r\n");
  return Lista;
}

QString GetMD5(const QString &Filename) {
  TThreadDaJanela::ExigirFora("GetMD5");
  QFile Arquivo(Filename);
  if (!Arquivo.open(QIODevice::ReadOnly))
    throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(Filename, Arquivo.errorString()));
  QCryptographicHash Hash(QCryptographicHash::Md5);
  // addData returns false when reading the device fails. The error check also covers a read that
  // stopped with an error.
  if (!Hash.addData(&Arquivo) || Arquivo.error() != QFileDevice::NoError)
    throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(Filename, Arquivo.errorString()));
  // The 16-byte digest becomes 32 upper-case hex digits.
  return QString::fromLatin1(Hash.result().toHex().toUpper());
}

void LimparDiretorio(const QString &Dir) {
  if (Dir.isEmpty())
    return;
  // Splits GetFileDir's CR LF list back into paths. Only top-level files are removed, sub-folders
  // stay, and the result of QFile::remove is not checked.
  for (const QString &Arquivo : GetFileDir(Dir, QString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    QFile::remove(Arquivo);
}

QString SystemDirectory() {
  return ComSeparadorFinal(QString::fromStdString(Platform::Get().SystemDirectory()));
}

QString WindowsDirectory() {
  return ComSeparadorFinal(QString::fromStdString(Platform::Get().WindowsDirectory()));
}

QString iif(bool question, const QString &STrue, const QString &SFalse) { return question ? STrue : SFalse; }

bool RunAsAdmin(const QString &FileName, const QString &Parameters) {
  return Platform::Get().RunAsAdmin(FileName.toStdString(), Parameters.toStdString());
}

QString GetDesktopPath() {
  // A path given by the tag is returned as typed, with no separator added.
  const QString DesktopUsuario = TConfiguracao::DesktopUsuario();
  if (!DesktopUsuario.isEmpty())
    return DesktopUsuario;
  const QString Pasta = QString::fromStdString(Platform::Get().DesktopPath());
  // An empty platform answer stays empty instead of becoming a lone separator.
  return Pasta.isEmpty() ? Pasta : ComSeparadorFinal(Pasta);
}

bool IsDebuggerPresent() { return Platform::Get().IsDebuggerPresent(); }
