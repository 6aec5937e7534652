// The Windows versions the installer recognises, which of them are too old for it,
// and the texts of the warning shown on those.
#pragma once

#include "Platform.h"

#include <QString>
#include <optional>

enum class TSOVersao {
  soWinUnknown = 0,
  soWin32s = 1,
  soWin95 = 2,
  soWin98 = 3,
  soWinME = 4,
  soWinNT3 = 5,
  soWinNT4 = 6,
  soWin2000 = 7,
  soWinXP = 8,
  soWinServer2003_XP64Pro = 9,
  soWinVista = 10,
  soWin7 = 11,
  soWin8 = 12,
  soWin8_1 = 13,
  soWin10 = 14
};

class TSOVersaoHelper {
public:
  TSOVersaoHelper() = delete;

  // The version of a version record; soWinUnknown when there is none (not Windows).
  static TSOVersao GetSOVersao(const std::optional<Platform::TWindowsVersion> &Versao);
  // The version the platform reports.
  static TSOVersao GetSOVersao();
  // SO_OBSOLETOS: Win32s up to Vista.
  static bool Obsoleto(TSOVersao Versao);
  static QString SOVersaoToString(TSOVersao Versao);
  static QString MontarMensagemObsoleto(const QString &SistemaOperacional);
};
