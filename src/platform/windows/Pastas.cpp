// The folders of the system that receive libraries and fonts, as the shell knows
// them (a Windows folder elsewhere than C:\Windows included).
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace Platform {

// Asks the shell for a known folder without checking that it exists and passes the path through
// ComBarra; a failed call or a null path gives an empty string.
std::string PastaConhecida(const KNOWNFOLDERID &Id) {
  PWSTR Caminho = nullptr;
  const HRESULT R = SHGetKnownFolderPath(Id, KF_FLAG_DONT_VERIFY, nullptr, &Caminho);
  std::string Saida = SUCCEEDED(R) && Caminho ? ComBarra(Utf8(Caminho)) : std::string();
  // CoTaskMemFree accepts null, so the shell's string is freed whether or not the call succeeded.
  CoTaskMemFree(Caminho);
  return Saida;
}

std::string TWindowsPlatform::SystemDirectory() {
  std::string Pasta = PastaConhecida(FOLDERID_System);
  if (Pasta.empty()) {
    wchar_t Sistema[MAX_PATH] = {};
    // Fallback when the shell does not know the folder: a result of MAX_PATH or more means the
    // buffer was too small, and that is taken as no folder, like a result of 0.
    const UINT N = GetSystemDirectoryW(Sistema, MAX_PATH);
    Pasta = N == 0 || N >= MAX_PATH ? std::string() : ComBarra(Utf8(Sistema));
  }
  return Pasta;
}

std::string TWindowsPlatform::WindowsDirectory() {
  std::string Pasta = PastaConhecida(FOLDERID_Windows);
  if (Pasta.empty()) {
    wchar_t Windows[MAX_PATH] = {};
    const UINT N = GetWindowsDirectoryW(Windows, MAX_PATH);
    Pasta = N == 0 || N >= MAX_PATH ? std::string() : ComBarra(Utf8(Windows));
  }
  return Pasta;
}

std::string TWindowsPlatform::FontsDirectory() {
  std::string Pasta = PastaConhecida(FOLDERID_Fonts);
  if (Pasta.empty()) {
    const std::string Windows = WindowsDirectory();
    // "Fonts\\" is appended directly to the Windows folder as it is returned; an empty Windows
    // folder gives an empty Fonts folder too.
    Pasta = Windows.empty() ? std::string() : Windows + "Fonts\\";
  }
  return Pasta;
}

} // namespace Platform
