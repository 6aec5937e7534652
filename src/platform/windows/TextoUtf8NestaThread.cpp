// On Windows archive names are read through the wide-character calls, which do not
// depend on the locale: nothing to switch.
#include "TextoUtf8NestaThread.h"

namespace Platform {

TTextoUtf8NestaThread::TTextoUtf8NestaThread() = default;
TTextoUtf8NestaThread::~TTextoUtf8NestaThread() = default;

} // namespace Platform
