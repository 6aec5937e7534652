// Disks: the local fixed drives and the system's one.
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

#include <algorithm>

namespace Platform {

std::string WindowsPlatform::SystemDrive() {
  const std::string Windows = WindowsDirectory(); // "C:\Windows\"
  return Windows.size() >= 3 && Windows[1] == ':' ? Windows.substr(0, 2) + "\\" : std::string("C:\\");
}

// "C:\", "D:\"… of the fixed drives, the system's one first.
std::vector<std::string> WindowsPlatform::FixedDrives() {
  std::vector<std::string> Drives;
  wchar_t Lista[512] = {};
  const DWORD N = GetLogicalDriveStringsW(DWORD(std::size(Lista) - 1), Lista);
  if (N == 0 || N >= std::size(Lista))
    return Drives;
  for (const wchar_t *Raiz = Lista; *Raiz; Raiz += wcslen(Raiz) + 1) {
    if (GetDriveTypeW(Raiz) == DRIVE_FIXED)
      Drives.push_back(ComBarra(Utf8(Raiz)));
  }
  const std::string Sistema = SystemDrive();
  const auto Achado = std::find_if(Drives.begin(), Drives.end(), [&](const std::string &D) {
    return _stricmp(D.c_str(), Sistema.c_str()) == 0;
  });
  if (Achado != Drives.end())
    std::rotate(Drives.begin(), Achado, Achado + 1);
  return Drives;
}

} // namespace Platform
