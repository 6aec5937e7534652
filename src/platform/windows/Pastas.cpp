// The folders of the system that receive libraries and fonts.
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

namespace Platform {

std::string WindowsPlatform::SystemDirectory() {
  wchar_t Pasta[MAX_PATH] = {};
  const UINT N = GetSystemDirectoryW(Pasta, MAX_PATH);
  return N == 0 || N >= MAX_PATH ? std::string() : ComBarra(Utf8(Pasta));
}

std::string WindowsPlatform::WindowsDirectory() {
  wchar_t Pasta[MAX_PATH] = {};
  const UINT N = GetWindowsDirectoryW(Pasta, MAX_PATH);
  return N == 0 || N >= MAX_PATH ? std::string() : ComBarra(Utf8(Pasta));
}

std::string WindowsPlatform::FontsDirectory() {
  const std::string Windows = WindowsDirectory();
  return Windows.empty() ? std::string() : Windows + "Fonts\\";
}

} // namespace Platform
