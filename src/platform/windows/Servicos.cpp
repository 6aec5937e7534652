// Service control: the service control manager of a host (this machine when Host is
// empty) confirms a service runs or starts it.
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

#include <algorithm>

namespace Platform {
namespace {

// Closes a service control handle when it goes out of scope.
class TManipuladorServico {
public:
  explicit TManipuladorServico(SC_HANDLE H) : FH(H) {}
  ~TManipuladorServico() {
    if (FH)
      CloseServiceHandle(FH);
  }
  TManipuladorServico(const TManipuladorServico &) = delete;
  TManipuladorServico &operator=(const TManipuladorServico &) = delete;
  SC_HANDLE Get() const { return FH; }

private:
  SC_HANDLE FH;
};

} // namespace

// The manager of a host is reached by its name or address (\\HOST); an empty
// host is this machine.
ServiceState WindowsPlatform::EnsureServiceRunning(const std::string &Host, const std::string &Name,
                                                   int StartWaitMs) {
  if (Name.empty() || Host.find_first_of("\\/") != std::string::npos)
    return ServiceState::NotConfirmed;
  const std::wstring Maquina = Host.empty() ? std::wstring() : L"\\\\" + Largo(Host);
  TManipuladorServico Gerenciador(
      OpenSCManagerW(Maquina.empty() ? nullptr : Maquina.c_str(), nullptr, SC_MANAGER_CONNECT));
  if (!Gerenciador.Get())
    return ServiceState::NotConfirmed;
  TManipuladorServico Servico(
      OpenServiceW(Gerenciador.Get(), Largo(Name).c_str(), SERVICE_QUERY_STATUS | SERVICE_START));
  if (!Servico.Get())
    return ServiceState::NotConfirmed;
  SERVICE_STATUS Estado{};
  if (!QueryServiceStatus(Servico.Get(), &Estado))
    return ServiceState::NotConfirmed;
  if (Estado.dwCurrentState == SERVICE_RUNNING)
    return ServiceState::Running;
  if (!StartServiceW(Servico.Get(), 0, nullptr) && GetLastError() != ERROR_SERVICE_ALREADY_RUNNING)
    return ServiceState::NotConfirmed;
  // Asked again until it runs, stops trying, or the wait is over.
  const ULONGLONG Limite = GetTickCount64() + ULONGLONG(StartWaitMs > 0 ? StartWaitMs : 0);
  for (;;) {
    if (!QueryServiceStatus(Servico.Get(), &Estado))
      return ServiceState::NotConfirmed;
    if (Estado.dwCurrentState == SERVICE_RUNNING)
      return ServiceState::Running;
    if (Estado.dwCurrentState == SERVICE_STOPPED && Estado.dwWin32ExitCode != ERROR_SUCCESS)
      return ServiceState::NotConfirmed;
    const ULONGLONG Agora = GetTickCount64();
    if (Agora >= Limite)
      return ServiceState::NotConfirmed;
    Sleep(DWORD(std::min<ULONGLONG>(250, Limite - Agora)));
  }
}

} // namespace Platform
