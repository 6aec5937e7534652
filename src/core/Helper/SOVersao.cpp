/*
 * Maps the platform's Windows version record to TSOVersao, tells which versions are obsolete and
 * names them. GetSOVersao splits by platform id (0 Win32s, 1 the 9x line, 2 the NT line) and then
 * by major and minor numbers. Obsoleto and SOVersaoToString rely on the numeric order and values
 * of TSOVersao, so adding a value means updating both the range and Nomes.
 */
#include "Helper/SOVersao.h"

namespace {
TSOVersao VersaoNT(std::uint32_t Major, std::uint32_t Minor) {
  switch (Major) {
  case 3:
    return TSOVersao::soWinNT3;
  case 4:
    return TSOVersao::soWinNT4;
  case 5: {
    static constexpr TSOVersao Versoes[] = {TSOVersao::soWin2000, TSOVersao::soWinXP,
                                            TSOVersao::soWinServer2003_XP64Pro};
    // Minor indexes the table: 5.0 is 2000, 5.1 is XP, 5.2 is Server 2003, and higher minors are
    // unknown.
    return Minor < 3 ? Versoes[Minor] : TSOVersao::soWinUnknown;
  }
  case 6: {
    static constexpr TSOVersao Versoes[] = {TSOVersao::soWinVista, TSOVersao::soWin7, TSOVersao::soWin8,
                                            TSOVersao::soWin8_1};
    // 6.0 is Vista, 6.1 is 7, 6.2 is 8 and 6.3 is 8.1; minors 4 and up are unknown.
    return Minor < 4 ? Versoes[Minor] : TSOVersao::soWinUnknown;
  }
  case 10:
    return Minor == 0 ? TSOVersao::soWin10 : TSOVersao::soWinUnknown;
  default:
    return TSOVersao::soWinUnknown;
  }
}

TSOVersao Versao9x(std::uint32_t Minor) {
  // Any minor other than 0 and 10 falls through to ME, whether 90 or 5.
  if (Minor == 0)
    return TSOVersao::soWin95;
  if (Minor == 10)
    return TSOVersao::soWin98;
  return TSOVersao::soWinME;
}
} // namespace

TSOVersao TSOVersaoHelper::GetSOVersao(const std::optional<Platform::TWindowsVersion> &Versao) {
  if (!Versao)
    return TSOVersao::soWinUnknown;
  switch (Versao->PlatformId) {
  case 0:
    return TSOVersao::soWin32s;
  case 1:
    return Versao9x(Versao->Minor);
  case 2:
    return VersaoNT(Versao->Major, Versao->Minor);
  default:
    return TSOVersao::soWinUnknown;
  }
}

TSOVersao TSOVersaoHelper::GetSOVersao() { return GetSOVersao(Platform::Get().GetWindowsVersion()); }

bool TSOVersaoHelper::Obsoleto(TSOVersao Versao) {
  // Uses the enum order, values 1 to 10 inclusive, so Unknown (0) and Windows 7 and later are
  // never obsolete.
  return Versao >= TSOVersao::soWin32s && Versao <= TSOVersao::soWinVista;
}

QString TSOVersaoHelper::SOVersaoToString(TSOVersao Versao) {
  static const char *const Nomes[] = {"Unknown",        "Win32s",
                                      "Windows 95",     "Windows 98",
                                      "Windows ME",     "Windows NT 3",
                                      "Windows NT 4.0", "Windows 2000",
                                      "Windows XP",     "Windows Server 2003, 2003 R2 ou XP Professional x64",
                                      "Windows Vista",  "Windows 7",
                                      "Windows 8",      "Windows 8.1",
                                      "Windows 10"};
  // The 15 names follow the enum values 0 to 14 in order, and the value is used directly as the
  // index.
  return QString::fromUtf8(Nomes[int(Versao)]);
}

QString TSOVersaoHelper::MontarMensagemObsoleto(const QString &SistemaOperacional) {
  return QStringLiteral("Não será possível prosseguir com a instalação neste computador. O instalador de "
                        "terminais não é compatível com ") +
         SistemaOperacional + QLatin1Char('.');
}
