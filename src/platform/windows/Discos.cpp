// Disks: the local fixed drives and the system's one.
#include "windows/Discos.h"
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

#include <algorithm>

namespace Platform {

namespace {
std::string SemBarraFinal(std::string Pasta) {
  while (Pasta.size() > 1 && Pasta.back() == '/')
    Pasta.pop_back();
  return Pasta;
}

// The prefix: what comes before "/dosdevices/" or "/drive_c/" in the Windows folder's
// Unix name; empty when neither is there.
std::string PrefixoDoWine(const std::string &UnixDaPastaWindows) {
  for (const char *Marca : {"/dosdevices/", "/drive_c/"}) {
    const std::size_t Posicao = UnixDaPastaWindows.rfind(Marca);
    if (Posicao != std::string::npos && Posicao > 0)
      return UnixDaPastaWindows.substr(0, Posicao);
  }
  return std::string();
}

// Wine answers the Unix name of a Windows path through an export of its own kernel32;
// Windows has no such export. The text is allocated on the process heap.
std::string NomeUnix(const std::wstring &Caminho) {
  using TNomeUnix = char *(__cdecl *)(const wchar_t *);
  static const auto Funcao = reinterpret_cast<TNomeUnix>(
      reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!Funcao)
    return std::string();
  char *Nome = Funcao(Caminho.c_str());
  if (!Nome)
    return std::string();
  std::string Resultado(Nome);
  HeapFree(GetProcessHeap(), 0, Nome);
  return Resultado;
}
} // namespace

bool DriveDoHospedeiro(const std::string &UnixDoDrive, const std::string &UnixDaPastaWindows) {
  if (UnixDoDrive.empty() || UnixDoDrive.front() != '/')
    return false;
  const std::string Prefixo = PrefixoDoWine(UnixDaPastaWindows);
  if (Prefixo.empty())
    return false;
  const std::string Drive = SemBarraFinal(UnixDoDrive);
  return Drive != Prefixo && Drive.rfind(Prefixo + "/", 0) != 0;
}

std::string TWindowsPlatform::SystemDrive() {
  const std::string Windows = WindowsDirectory(); // "C:\Windows\"
  return Windows.size() >= 3 && Windows[1] == ':' ? Windows.substr(0, 2) + "\\" : std::string("C:\\");
}

// "C:\", "D:\"… of the fixed drives, the system's one first; under Wine, without the
// drives that show the host's own folders.
std::vector<std::string> TWindowsPlatform::FixedDrives() {
  std::vector<std::string> Drives;
  wchar_t Lista[512] = {};
  const DWORD N = GetLogicalDriveStringsW(DWORD(std::size(Lista) - 1), Lista);
  if (N == 0 || N >= std::size(Lista))
    return Drives;
  const std::string UnixDaPastaWindows = NomeUnix(Largo(WindowsDirectory()));
  for (const wchar_t *Raiz = Lista; *Raiz; Raiz += wcslen(Raiz) + 1) {
    if (GetDriveTypeW(Raiz) == DRIVE_FIXED && !DriveDoHospedeiro(NomeUnix(Raiz), UnixDaPastaWindows))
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
