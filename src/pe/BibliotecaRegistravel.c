/* A library that regsvr32 can register, for the tests and the demo, built for both
   architectures. Its DllRegisterServer notes its own file under
   HKEY_CURRENT_USER\Software\KapTestes\Registrados (value: the file's name, data: its
   path), so that one sees which libraries an installation registered, and from where. */
#include <wchar.h>
#include <windows.h>

static HMODULE EstaBiblioteca(void) {
  HMODULE Modulo = NULL;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     (LPCWSTR)(void *)&EstaBiblioteca, &Modulo);
  return Modulo;
}

__declspec(dllexport) HRESULT __stdcall DllRegisterServer(void) {
  wchar_t Caminho[MAX_PATH] = {0};
  const DWORD N = GetModuleFileNameW(EstaBiblioteca(), Caminho, MAX_PATH);
  if (N == 0 || N >= MAX_PATH)
    return E_FAIL;
  const wchar_t *Barra = wcsrchr(Caminho, L'\\');
  const wchar_t *Nome = Barra ? Barra + 1 : Caminho;
  HKEY Chave = NULL;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\KapTestes\\Registrados", 0, NULL, 0, KEY_SET_VALUE, NULL,
                      &Chave, NULL) != ERROR_SUCCESS)
    return E_FAIL;
  const LSTATUS Estado =
      RegSetValueExW(Chave, Nome, 0, REG_SZ, (const BYTE *)Caminho, (DWORD)((N + 1) * sizeof(wchar_t)));
  RegCloseKey(Chave);
  return Estado == ERROR_SUCCESS ? S_OK : E_FAIL;
}

__declspec(dllexport) HRESULT __stdcall DllUnregisterServer(void) { return S_OK; }
