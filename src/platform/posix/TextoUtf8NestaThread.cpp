#include "TextoUtf8NestaThread.h"

#include <clocale>
#include <locale.h>

namespace Platform {

// Only LC_CTYPE changes, and only for this thread (uselocale): other threads and the
// process's own locale stay as they were.
TTextoUtf8NestaThread::TTextoUtf8NestaThread() {
  locale_t Novo = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  if (!Novo)
    return;
  FNovo = reinterpret_cast<void *>(Novo);
  FAnterior = reinterpret_cast<void *>(uselocale(Novo));
}

TTextoUtf8NestaThread::~TTextoUtf8NestaThread() {
  if (!FNovo)
    return;
  uselocale(reinterpret_cast<locale_t>(FAnterior));
  freelocale(reinterpret_cast<locale_t>(FNovo));
}

} // namespace Platform
