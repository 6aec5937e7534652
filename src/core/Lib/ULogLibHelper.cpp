/*
 * Formats the usual log entries and writes them through an ILogLib. Each write is wrapped by
 * Protegido, so a null log does nothing and an exception of any type stops at this layer. Routine
 * starts write a separator of LarguraQuebra dashes at column 0, then the prefixed name at Espaco.
 * Function ends write the result line before the end line. Exceptions are framed by two
 * separators, with class and message upper-cased.
 */
#include "Lib/ULogLibHelper.h"

#include "Exceptions.h"
#include "Textos/Texto.h"

namespace {

// Width of every separator line except AddQuebra's, which takes its own count.
const qint32 LarguraQuebra = 60;

// Runs all the writes of one entry; an exception after a first write leaves the earlier lines
// logged.
template <typename F> void Protegido(const ILogLibPtr &Log, F Escrever) {
  if (!Log)
    return;
  try {
    Escrever(*Log);
  } catch (...) {
    // Logging never disturbs its caller.
  }
}

void Inicio(const ILogLibPtr &Log, const QString &Prefixo, const QString &Nome, qint32 Espaco) {
  Protegido(Log, [&](ILogLib &L) {
    L.AddLog(QString(LarguraQuebra, QLatin1Char('-')), 0);
    L.AddLog(Prefixo + Nome, Espaco);
  });
}

// Joins the text's lines with "/" so that each entry stays on one log line.
QString UmaLinha(const QString &Texto) { return JuntarLinhas(Texto, QStringLiteral("/")); }

} // namespace

void TLogLibHelper::AddLog(const ILogLibPtr &Log, const QString &Texto) {
  Protegido(Log, [&](ILogLib &L) { L.AddLog(UmaLinha(Texto), 0); });
}

void TLogLibHelper::AddQuebra(const ILogLibPtr &Log, qint32 Quantidade) {
  // qMax turns a negative count into an empty line: -3 gives no dashes.
  Protegido(Log, [&](ILogLib &L) { L.AddLog(QString(qMax(0, Quantidade), QLatin1Char('-')), 0); });
}

void TLogLibHelper::AddLogInicio(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco) {
  Inicio(Log, QStringLiteral("Inicio: "), Nome, Espaco);
}

void TLogLibHelper::AddLogInicioFuncao(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco) {
  Inicio(Log, QStringLiteral("Inicio: function "), Nome, Espaco);
}

void TLogLibHelper::AddLogInicioProcedure(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco) {
  Inicio(Log, QStringLiteral("Inicio: procedure "), Nome, Espaco);
}

void TLogLibHelper::AddLogFim(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco) {
  Protegido(Log, [&](ILogLib &L) { L.AddLog(QStringLiteral("Fim: ") + Nome, Espaco); });
}

void TLogLibHelper::AddLogFimProcedure(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco) {
  Protegido(Log, [&](ILogLib &L) { L.AddLog(QStringLiteral("Fim: procedure ") + Nome, Espaco); });
}

void TLogLibHelper::AddLogFimFuncao(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco,
                                    const QString &Retorno) {
  // The result comes first, then the end line, both at the same indentation.
  Protegido(Log, [&](ILogLib &L) {
    L.AddLog(QStringLiteral("Retorno: ") + Retorno, Espaco);
    L.AddLog(QStringLiteral("Fim: function ") + Nome, Espaco);
  });
}

void TLogLibHelper::AddLogFimFuncaoBooleana(const ILogLibPtr &Log, const QString &Nome, qint32 /*Espaco*/,
                                            bool Retorno) {
  // Written without indentation, as the retail programs do.
  AddLogFimFuncao(Log, Nome, 0, Retorno ? QStringLiteral("True") : QStringLiteral("False"));
}

void TLogLibHelper::AddLogExcecao(const ILogLibPtr &Log, const std::exception &E) {
  Protegido(Log, [&](ILogLib &L) {
    L.AddLog(QString(LarguraQuebra, QLatin1Char('-')), 0);
    L.AddLog(QStringLiteral("----------EXCEÇÃO----------"), 0);
    L.AddLog(QStringLiteral("CLASSE DE EXCEÇÃO: ") + ExceptionClassName(E).toUpper(), 0);
    // The message is flattened to one line before upper-casing, so a multi-line message still
    // gives a single entry.
    L.AddLog(QStringLiteral("MENSAGEM DE EXCEÇÃO: ") + UmaLinha(ExceptionMessage(E)).toUpper(), 0);
    L.AddLog(QString(LarguraQuebra, QLatin1Char('-')), 0);
  });
}

void TLogLibHelper::AddLogParametro(const ILogLibPtr &Log, qint32 AIndiceParametro,
                                    const QString &AValorParametro, qint32 AEspacoInicio) {
  Protegido(Log, [&](ILogLib &L) { L.AddLogParametro(AIndiceParametro, AValorParametro, AEspacoInicio); });
}
