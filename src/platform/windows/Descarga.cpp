/*
 * Sorts a volume flush's Win32 error into lost data or not.
 */
#include "windows/Descarga.h"

#include <windows.h>

namespace Platform {

bool DescargaDoVolumeFalhou(unsigned long Erro) {
  // Errors for an unknown request leave the files' own flushes standing.
  return Erro != ERROR_SUCCESS && Erro != ERROR_INVALID_FUNCTION && Erro != ERROR_NOT_SUPPORTED;
}

} // namespace Platform
