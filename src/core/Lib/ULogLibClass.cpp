/*
 * Implements TLogLib. Each setter normalises its part of the path and recomputes the target
 * through AtualizarArquivo, which adds a three-digit index once rotation has begun. AddLog creates
 * the folder, skips past files already over the limit, writes a notice to the previous file when
 * the target has changed, then appends a time-stamped line through EscreverArquivo.
 * FOldLogAdicionado remembers the last file written, so each switch is announced once. Every
 * failure is swallowed inside AddLog.
 */
#include "Lib/ULogLibClass.h"

#include "ArquivoSeguro.h"
#include "Formatos/Ansi.h"
#include "Helper/Caminhos.h"
#include "Platform.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <chrono>
#include <thread>

TLogLib::TLogLib() {
  SetDiretorio(QString::fromStdString(Platform::Get().ExecutableDir()) + QStringLiteral("LogLib"));
  SetNomeArquivo(QStringLiteral("LogLib"));
  SetExtensaoArquivo(QStringLiteral(".LogLib"));
  SetTamMaxArquivoBytes(104857600);
}

void TLogLib::SetDiretorio(const QString &Value) {
  // Trimmed, and given a trailing separator when not empty, so AtualizarArquivo can join the parts
  // directly.
  FDiretorio = Value.trimmed();
  if (!FDiretorio.isEmpty())
    FDiretorio = ComSeparadorFinal(FDiretorio);
  AtualizarArquivo();
}

void TLogLib::SetNomeArquivo(const QString &Value) {
  QString Nome = Value.trimmed();
  const qsizetype Ponto = Nome.lastIndexOf(QLatin1Char('.'));
  // Only the last extension is dropped: "Acesso.Dados.txt" becomes "Acesso.Dados".
  if (Ponto >= 0)
    Nome.truncate(Ponto);
  FNomeArquivo = Nome.trimmed();
  // A new name restarts rotation at the file without a suffix.
  FIndiceArquivo = 0;
  AtualizarArquivo();
}

void TLogLib::SetExtensaoArquivo(const QString &Value) {
  FExtensaoArquivo = Value.trimmed();
  AtualizarArquivo();
}

void TLogLib::SetArquivo(const QString &Value) {
  const QString Caminho = Value.trimmed();
  // Without a separator Barra is -1, so the folder becomes empty and the whole text becomes the
  // name.
  const qsizetype Barra = Caminho.lastIndexOf(SeparadorDePastas());
  const QString Nome = Caminho.mid(Barra + 1);
  const qsizetype Ponto = Nome.lastIndexOf(QLatin1Char('.'));
  // The order matters: SetNomeArquivo strips the extension and resets the index, then
  // SetExtensaoArquivo puts the extension back with its dot.
  SetDiretorio(Caminho.left(Barra + 1));
  SetNomeArquivo(Nome);
  SetExtensaoArquivo(Ponto >= 0 ? Nome.mid(Ponto) : QString());
}

void TLogLib::AtualizarArquivo() {
  // Without a name there is no path, and AddLog writes nothing.
  if (FNomeArquivo.isEmpty()) {
    FArquivo.clear();
    return;
  }
  const QString Sufixo =
      FIndiceArquivo == 0 ? QString() : QStringLiteral("_%1").arg(FIndiceArquivo, 3, 10, QLatin1Char('0'));
  FArquivo = FDiretorio + FNomeArquivo + Sufixo + FExtensaoArquivo;
}

void TLogLib::AvancarArquivoCheio() {
  // The comparison is strictly greater, so a file exactly at the limit takes one more line. The
  // index only rises here and is reset only by SetNomeArquivo.
  while (QFileInfo::exists(FArquivo) && QFileInfo(FArquivo).size() > FTamMaxArquivoBytes) {
    ++FIndiceArquivo;
    AtualizarArquivo();
  }
}

void TLogLib::AddLog(const QString &ALogString, qint32 AEspacoInicio) {
  try {
    if (FArquivo.isEmpty())
      return;
    if (!FDiretorio.isEmpty())
      QDir().mkpath(FDiretorio);
    // An empty line, or a limit of zero or less, skips the size check.
    if (!ALogString.isEmpty() && FTamMaxArquivoBytes > 0)
      AvancarArquivoCheio();
    // The notice goes to the old file before the first line in the new one; the comparison ignores
    // case, so a change of letter case alone is not announced.
    if (!FOldLogAdicionado.isEmpty() && FOldLogAdicionado.compare(FArquivo, Qt::CaseInsensitive) != 0)
      EscreverArquivo(FOldLogAdicionado, QStringLiteral("\r\n") + DataHora() +
                                             QStringLiteral(": O log foi alterado para o arquivo ") +
                                             FArquivo);
    // An empty message still appends a bare line break, without a time stamp.
    const QString Linha = ALogString.isEmpty()
                              ? QString()
                              : DataHora() + QStringLiteral(": ") +
                                    QString(qMax(0, AEspacoInicio), QLatin1Char(' ')) + ALogString;
    FOldLogAdicionado = FArquivo;
    EscreverArquivo(FArquivo, Linha);
  } catch (...) {
    // Logging never disturbs its caller.
  }
}

void TLogLib::AddLogParametro(qint32 AIndiceParametro, const QString &AValorParametro, qint32 AEspacoInicio) {
  // For example, index 3 with value "abc" gives "Parâmetro 03 : abc".
  AddLog(
      QStringLiteral("Parâmetro %1 : %2").arg(AIndiceParametro, 2, 10, QLatin1Char('0')).arg(AValorParametro),
      AEspacoInicio);
}

// The computer's short date and long time (without a time zone).
QString TLogLib::DataHora() {
  const QLocale Local = QLocale::system();
  QString FormatoHora = Local.timeFormat(QLocale::LongFormat);
  // For example, "HH:mm:ss t" becomes "HH:mm:ss".
  FormatoHora.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
  const QDateTime Agora = QDateTime::currentDateTime();
  return Local.toString(Agora.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         Local.toString(Agora.time(), FormatoHora);
}

// Appends Line and a line break when the folder exists; one retry after 500 ms, then
// the line is dropped.
void TLogLib::EscreverArquivo(const QString &Arquivo, const QString &Linha) {
  // No folder is created here, so a switch notice is lost if the old file's folder has been
  // removed.
  if (Arquivo.isEmpty() || !QFileInfo(Arquivo).absoluteDir().exists())
    return;
  const QByteArray Bytes = ToAnsi(Linha + QStringLiteral("\r\n"));
  // Only Platform::EArquivo leads to the retry; any other exception reaches the catch-all in
  // AddLog.
  for (int Tentativa = 0; Tentativa < 2; ++Tentativa) {
    try {
      Platform::AcrescentarAoArquivo(Arquivo.toStdString(),
                                     std::string_view(Bytes.constData(), Bytes.size()));
      return;
    } catch (const Platform::EArquivo &) {
    }
    if (Tentativa == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
}
