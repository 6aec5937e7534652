// Installation side effects: COM library registration, fonts, shortcuts, web links.
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

#include <shellapi.h>

namespace Platform {

// "regsvr32.exe /s <library>", started and not awaited.
bool WindowsPlatform::RegisterLibrary(const std::string &LibraryPath) {
  std::wstring Linha = L"regsvr32.exe /s \"" + Largo(LibraryPath) + L"\"";
  STARTUPINFOW Inicio{};
  Inicio.cb = sizeof(Inicio);
  PROCESS_INFORMATION Processo{};
  if (!CreateProcessW(nullptr, Linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Inicio,
                      &Processo))
    return false;
  CloseHandle(Processo.hThread);
  CloseHandle(Processo.hProcess);
  return true;
}

bool WindowsPlatform::AddFont(const std::string &FontPath) {
  return AddFontResourceW(Largo(FontPath).c_str()) > 0;
}

// Filled in by the Windows side: a shell link (IShellLinkW through COM, with the
// run-as-administrator flag of IShellLinkDataList) or an Internet shortcut (.URL).
bool WindowsPlatform::CreateShortcut(const TDefinicaoAtalho &) { return false; }

// Never over an existing file, like the copy into the system folders elsewhere.
bool WindowsPlatform::CopyToSystemFolder(const std::string &Source, const std::string &Destination) {
  return CopyFileW(Largo(Source).c_str(), Largo(Destination).c_str(), TRUE) != 0;
}

// Filled in by the Windows side: the ".URL" profile file with [InternetShortcut] URL=
// and IconFile=.
bool WindowsPlatform::CreateInternetShortcut(const TDefinicaoAtalhoInternet &) { return false; }

bool WindowsPlatform::OpenUrl(const std::string &Url) {
  const auto Resultado = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", Largo(Url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return Resultado > 32; // larger than 32: the shell took it
}

} // namespace Platform
