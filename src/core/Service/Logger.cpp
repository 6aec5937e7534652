/*
 * Appends diagnostic lines to Log.txt. Add and AddError return at once when the Logger switch is
 * off; no lock is taken then. Otherwise they take the one mutex and call WriteFile. WriteFile
 * converts the line to ANSI, adds CR LF and appends it through Platform, turning
 * Platform::EArquivo into EInOutError.
 */
#include "Service/Logger.h"

#include "ArquivoSeguro.h"
#include "Exceptions.h"
#include "Formatos/Ansi.h"
#include "Helper/Configuracao.h"
#include "Platform.h"
#include "Textos/Texto.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace {
// The mutex is held while an entry is built and written, so entries from several threads never
// interleave.
std::mutex Lock;

// Appends Line and CR LF. A missing folder drops the entry; a file that cannot be
// opened or written raises EInOutError.
void WriteFile(const QString &FileName, const QString &Line) {
  if (FileName.isEmpty() || !QFileInfo(FileName).absoluteDir().exists())
    return;
  const QByteArray Bytes = ToAnsi(Line + QStringLiteral("\r\n"));
  try {
    Platform::AcrescentarAoArquivo(FileName.toStdString(), std::string_view(Bytes.constData(), Bytes.size()));
  } catch (const Platform::EArquivo &E) {
    throw EInOutError(
        QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, QString::fromUtf8(E.what())));
  }
}

} // namespace

QString LoggerService::FileName() {
  // The folder text and "Log.txt" are joined without adding a separator.
  return QString::fromStdString(Platform::Get().ExecutableDir()) + QStringLiteral("Log.txt");
}

void LoggerService::Add(const QString &Line) {
  if (!TConfiguracao::Logger())
    return;
  std::lock_guard<std::mutex> Guard(Lock);
  WriteFile(FileName(), Line);
}

void LoggerService::AddError(const QString &Method, const std::exception &E) {
  if (!TConfiguracao::Logger())
    return;
  std::lock_guard<std::mutex> Guard(Lock);
  // The message's own lines are joined with " - ", so the error stays on the entry's second line.
  const QString Entrada = Method + QStringLiteral("\r\nERROR=") + ExceptionClassName(E) +
                          QStringLiteral("|MESSAGE=") +
                          JuntarLinhas(ExceptionMessage(E), QStringLiteral(" - "));
  WriteFile(FileName(), Entrada);
}
