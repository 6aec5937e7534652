/*
 * Builds the data-access log by configuring a plain TLogLib with a folder based on the date, a
 * fixed name and a 10 MiB limit. LogAcessoDados caches one such log for the whole process.
 */
#include "Lib/UFactoryLogAcessoDadosLibClass.h"

#include "Helper/Caminhos.h"
#include "Platform.h"

#include <QDate>

ILogLibPtr TFactoryLogAcessoDadosLib::CreateLogAcessoDados() {
  const QChar Sep = SeparadorDePastas();
  const QDate Hoje = QDate::currentDate();
  auto Log = TLogLib::New();
  // The date is read only once, so the cached log keeps writing to its first day's folder after
  // midnight.
  Log->SetDiretorio(QString::fromStdString(Platform::Get().ExecutableDir()) +
                    QStringLiteral("LogAcessoDados") + Sep + Hoje.toString(QStringLiteral("yyyyMM")) + Sep +
                    Hoje.toString(QStringLiteral("dd")));
  Log->SetNomeArquivo(QStringLiteral("AcessoDadosDao"));
  Log->SetExtensaoArquivo(QStringLiteral(".LogLib"));
  Log->SetTamMaxArquivoBytes(10485760);
  return Log;
}

ILogLibPtr LogAcessoDados() {
  // A function-local static is initialised only once, even when threads call it concurrently, so
  // there is one log per process.
  static const ILogLibPtr Log = TFactoryLogAcessoDadosLib::CreateLogAcessoDados();
  return Log;
}
