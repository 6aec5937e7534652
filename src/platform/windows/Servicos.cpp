// Service control: the service control manager of a host (this machine when Host is
// empty) confirms a service runs or starts it.
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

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

ServiceState WindowsPlatform::EnsureServiceRunning(const std::string &Host, const std::string &Name,
                                                   int StartWaitMs) {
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
  Sleep(DWORD(StartWaitMs > 0 ? StartWaitMs : 0));
  if (!QueryServiceStatus(Servico.Get(), &Estado))
    return ServiceState::NotConfirmed;
  return Estado.dwCurrentState == SERVICE_RUNNING ? ServiceState::Running : ServiceState::NotConfirmed;
}

} // namespace Platform
