// Network: the computer's name, its IPv4 addresses, interfaces and adapters.
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

namespace Platform {

std::string WindowsPlatform::ComputerName() {
  wchar_t Nome[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD Tamanho = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(Nome, &Tamanho))
    return {};
  return Utf8(std::wstring(Nome, Tamanho));
}

// Filled in by the Windows side: getaddrinfo of the host name (Windows Sockets).
std::vector<std::string> WindowsPlatform::HostAddresses() { return {}; }

// Filled in by the Windows side: the interface list of Windows Sockets
// (SIO_GET_INTERFACE_LIST). None until then: the search falls back as when the list
// cannot be read.
std::optional<std::vector<NetInterface>> WindowsPlatform::NetworkInterfaces() { return std::nullopt; }

// Filled in by the Windows side: GetAdaptersInfo of the IP Helper library.
std::vector<NetAdapter> WindowsPlatform::NetworkAdapters() { return {}; }

} // namespace Platform
