// Service control: the service control manager of a host (this machine when Host is
// empty) confirms a service runs or starts it.
#include "Manipulador.h"
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

#include <algorithm>

namespace Platform {
namespace {

// A handle of the service control manager or of a service, given back with
// CloseServiceHandle.
struct TTipoServico {
  using TValor = SC_HANDLE;
  static constexpr TValor Nenhum = nullptr;
  static bool Vazio(TValor H) noexcept { return H == nullptr; }
  static bool Fechar(TValor H) noexcept { return CloseServiceHandle(H) != FALSE; }
};
using TManipuladorServico = TAberto<TTipoServico>;

} // namespace

// The manager of a host is reached by its name or address (\\HOST); an empty
// host is this machine.
TServiceState TWindowsPlatform::EnsureServiceRunning(const std::string &Host, const std::string &Name,
                                                     int StartWaitMs) {
  if (Name.empty() || Host.find_first_of("\\/") != std::string::npos)
    return TServiceState::NotConfirmed;
  const std::wstring Maquina = Host.empty() ? std::wstring() : L"\\\\" + Largo(Host);
  TManipuladorServico Gerenciador(
      OpenSCManagerW(Maquina.empty() ? nullptr : Maquina.c_str(), nullptr, SC_MANAGER_CONNECT));
  if (!Gerenciador.Valor())
    return TServiceState::NotConfirmed;
  TManipuladorServico Servico(
      OpenServiceW(Gerenciador.Valor(), Largo(Name).c_str(), SERVICE_QUERY_STATUS | SERVICE_START));
  if (!Servico.Valor())
    return TServiceState::NotConfirmed;
  SERVICE_STATUS Estado{};
  if (!QueryServiceStatus(Servico.Valor(), &Estado))
    return TServiceState::NotConfirmed;
  if (Estado.dwCurrentState == SERVICE_RUNNING)
    return TServiceState::Running;
  if (!StartServiceW(Servico.Valor(), 0, nullptr) && GetLastError() != ERROR_SERVICE_ALREADY_RUNNING)
    return TServiceState::NotConfirmed;
  // Asked again until it runs, stops trying, or the wait is over.
  const ULONGLONG Limite = GetTickCount64() + ULONGLONG(StartWaitMs > 0 ? StartWaitMs : 0);
  for (;;) {
    if (!QueryServiceStatus(Servico.Valor(), &Estado))
      return TServiceState::NotConfirmed;
    if (Estado.dwCurrentState == SERVICE_RUNNING)
      return TServiceState::Running;
    if (Estado.dwCurrentState == SERVICE_STOPPED && Estado.dwWin32ExitCode != ERROR_SUCCESS)
      return TServiceState::NotConfirmed;
    const ULONGLONG Agora = GetTickCount64();
    if (Agora >= Limite)
      return TServiceState::NotConfirmed;
    Sleep(DWORD(std::min<ULONGLONG>(250, Limite - Agora)));
  }
}

} // namespace Platform
