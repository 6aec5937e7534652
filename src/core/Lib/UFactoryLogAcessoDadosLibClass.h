// The data-access log: the recovery steps of the shared data-access layer, in
// LogAcessoDados/<yyyymm>/<dd>/AcessoDadosDao.LogLib beside the running program
// (then AcessoDadosDao_001.LogLib, ... past 10 MiB each).
#pragma once

#include "Lib/ULogLibClass.h"

class TFactoryLogAcessoDadosLib {
public:
  TFactoryLogAcessoDadosLib() = delete;

  // A new data-access log for the folder of today's date.
  static ILogLibPtr CreateLogAcessoDados();
};

// The process-wide data-access log, created on first use and kept until the program
// ends. Every program calls it at start, so its folder is that of the start date.
ILogLibPtr LogAcessoDados();
