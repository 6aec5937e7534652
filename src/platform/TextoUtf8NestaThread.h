// Multibyte text of one thread as UTF-8, for libraries that convert names through the
// locale (libarchive).
#pragma once

namespace Platform {

// Until destroyed, the calling thread reads and writes multibyte text as UTF-8,
// whatever locale the process was started with (archive entry names must not depend
// on the caller's LANG).
class TTextoUtf8NestaThread {
public:
  TTextoUtf8NestaThread();
  ~TTextoUtf8NestaThread();
  TTextoUtf8NestaThread(const TTextoUtf8NestaThread &) = delete;
  TTextoUtf8NestaThread &operator=(const TTextoUtf8NestaThread &) = delete;

private:
  void *FNovo = nullptr;
  void *FAnterior = nullptr;
};

} // namespace Platform
