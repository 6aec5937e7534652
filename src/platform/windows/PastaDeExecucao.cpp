// Windows keeps no per-user runtime folder variable: the wizard's lock goes to the
// user's temporary folder.
#include "PastaDeExecucao.h"

#include "windows/Texto.h"

#include <windows.h>

namespace Platform {

std::string PrepararPastaDeExecucao() {
  wchar_t Pasta[MAX_PATH + 1] = {};
  const DWORD Tamanho = GetTempPathW(MAX_PATH + 1, Pasta);
  if (Tamanho == 0 || Tamanho > MAX_PATH)
    return {};
  return Utf8(std::wstring(Pasta, Tamanho));
}

} // namespace Platform
