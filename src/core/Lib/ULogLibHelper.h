// The usual entries of the retail system's logs: start and end of a routine, results,
// separators and errors. Every operation does nothing without a log and swallows
// every error.
#pragma once

#include "Lib/ULogLibClass.h"

#include <exception>

class TLogLibHelper {
public:
  TLogLibHelper() = delete;

  static void AddLog(const ILogLibPtr &Log, const QString &Texto); // line breaks become "/"
  static void AddQuebra(const ILogLibPtr &Log, qint32 Quantidade);
  static void AddLogInicio(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco = 0);
  static void AddLogInicioFuncao(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco = 0);
  static void AddLogInicioProcedure(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco = 0);
  static void AddLogFim(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco = 0);
  static void AddLogFimProcedure(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco = 0);
  static void AddLogFimFuncao(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco,
                              const QString &Retorno);
  static void AddLogFimFuncaoBooleana(const ILogLibPtr &Log, const QString &Nome, qint32 Espaco,
                                      bool Retorno);
  static void AddLogExcecao(const ILogLibPtr &Log, const std::exception &E);
  static void AddLogParametro(const ILogLibPtr &Log, qint32 AIndiceParametro, const QString &AValorParametro,
                              qint32 AEspacoInicio = 0);
};
