// COM for the shell's objects: the apartment of the calling thread, and interface
// pointers released at the end of their scope.
#pragma once

#include <objbase.h>

namespace Platform {

// COM for the calling thread while in scope; a thread already in another apartment
// keeps it.
class TCom {
public:
  TCom() : FResultado(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~TCom() {
    if (SUCCEEDED(FResultado))
      CoUninitialize();
  }
  TCom(const TCom &) = delete;
  TCom &operator=(const TCom &) = delete;
  bool Pronto() const { return SUCCEEDED(FResultado) || FResultado == RPC_E_CHANGED_MODE; }

private:
  HRESULT FResultado;
};

template <typename T> class TRef {
public:
  TRef() = default;
  ~TRef() {
    if (FP)
      FP->Release();
  }
  TRef(const TRef &) = delete;
  TRef &operator=(const TRef &) = delete;
  T **operator&() { return &FP; }
  T *operator->() const { return FP; }
  T *get() const { return FP; }
  explicit operator bool() const { return FP != nullptr; }

private:
  T *FP = nullptr;
};

} // namespace Platform
