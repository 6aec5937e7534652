// A library that regsvr32 can register: it notes its own file under
// HKEY_CURRENT_USER\Software\KapTestes\Registrados (value: the file's name, data: its
// path), so that a test sees which libraries an installation registered.
#include <cwchar>
#include <windows.h>

namespace {

HMODULE EstaBiblioteca() {
  HMODULE Modulo = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&EstaBiblioteca), &Modulo);
  return Modulo;
}

} // namespace

extern "C" __declspec(dllexport) HRESULT DllRegisterServer() {
  wchar_t Caminho[MAX_PATH] = {};
  const DWORD N = GetModuleFileNameW(EstaBiblioteca(), Caminho, MAX_PATH);
  if (N == 0 || N >= MAX_PATH)
    return E_FAIL;
  const wchar_t *Barra = std::wcsrchr(Caminho, L'\\');
  const wchar_t *Nome = Barra ? Barra + 1 : Caminho;
  HKEY Chave = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\KapTestes\\Registrados", 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &Chave, nullptr) != ERROR_SUCCESS)
    return E_FAIL;
  const LSTATUS Estado = RegSetValueExW(Chave, Nome, 0, REG_SZ, reinterpret_cast<const BYTE *>(Caminho),
                                        DWORD((N + 1) * sizeof(wchar_t)));
  RegCloseKey(Chave);
  return Estado == ERROR_SUCCESS ? S_OK : E_FAIL;
}

extern "C" __declspec(dllexport) HRESULT DllUnregisterServer() { return S_OK; }
