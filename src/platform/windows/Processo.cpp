// Process and start-up: the running program, its command line, the user's desktop,
// the elevated re-launch and the system's version.
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

namespace Platform {

std::string TWindowsPlatform::ExecutablePath() {
  std::wstring Caminho(MAX_PATH, L'\0');
  for (;;) {
    const DWORD N = GetModuleFileNameW(nullptr, Caminho.data(), DWORD(Caminho.size()));
    if (N == 0)
      return {};
    if (N < Caminho.size()) {
      Caminho.resize(N);
      return Utf8(Caminho);
    }
    Caminho.resize(Caminho.size() * 2); // a long path: try again with room for it
  }
}

std::string TWindowsPlatform::ExecutableDir() {
  const std::string Caminho = ExecutablePath();
  const std::size_t Barra = Caminho.find_last_of("\\/");
  return Barra == std::string::npos ? std::string(".\\") : Caminho.substr(0, Barra + 1);
}

// The command line exactly as the process was given it: the shell starts programs
// with their full path in double quotes, then the parameters as they were passed.
std::string TWindowsPlatform::RawCommandLine() {
  const wchar_t *Linha = GetCommandLineW();
  return Linha ? Utf8(Linha) : std::string();
}

std::string TWindowsPlatform::DesktopPath() { return PastaConhecida(FOLDERID_Desktop); }

bool TWindowsPlatform::RunAsAdmin(const std::string &FileName, const std::string &Parameters) {
  const std::wstring Programa = Largo(FileName);
  const std::wstring Parametros = Largo(Parameters);
  SHELLEXECUTEINFOW Info{};
  Info.cbSize = sizeof(Info);
  // Returns once the launch is handed over; the shell shows no error of its own.
  Info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  Info.lpVerb = L"runas";
  Info.lpFile = Programa.c_str();
  Info.lpParameters = Parametros.empty() ? nullptr : Parametros.c_str();
  Info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&Info) != FALSE;
}

bool TWindowsPlatform::IsDebuggerPresent() { return ::IsDebuggerPresent() != FALSE; }

// RtlGetVersion tells the truth whatever the manifest says; GetVersionExW is the
// fallback where ntdll does not export it.
std::optional<TWindowsVersion> TWindowsPlatform::GetWindowsVersion() {
  using TRtlGetVersion = LONG(WINAPI *)(OSVERSIONINFOW *);
  OSVERSIONINFOW Info{};
  Info.dwOSVersionInfoSize = sizeof(Info);
  if (HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll")) {
    const auto Rtl = reinterpret_cast<TRtlGetVersion>(
        reinterpret_cast<void (*)()>(GetProcAddress(Ntdll, "RtlGetVersion")));
    if (Rtl && Rtl(&Info) == 0)
      return TWindowsVersion{Info.dwPlatformId, Info.dwMajorVersion, Info.dwMinorVersion};
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&Info))
    return std::nullopt;
#pragma GCC diagnostic pop
  return TWindowsVersion{Info.dwPlatformId, Info.dwMajorVersion, Info.dwMinorVersion};
}

} // namespace Platform
