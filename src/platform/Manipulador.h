// Handles the system gives out, each held by one owner that gives it back when the owner
// goes: no path of the code, an error path included, closes by hand. Owners are moved,
// never copied.
//
//   TDescritor    a descriptor: a POSIX file descriptor; on Windows a descriptor of the C
//                 runtime (what AbrirParaLer hands out for libraries that read by one)
//   TManipulador  Windows only: a HANDLE of a kernel object (file, folder, process, thread,
//                 token, mutex), closed with CloseHandle. The Windows headers declare HANDLE
//                 as void *, which is what it holds: never squeezed into an int.
//   TMemoriaLocal Windows only: memory a call allocated for the caller, given back with
//                 LocalFree
//   TAbertoNoSistema  what a folder or a file of the safe-file module is held by on this
//                 side (a descriptor on POSIX, a HANDLE on Windows)
//
// Other kinds of handle (a search, a service) give TAberto their own TTipo.
#pragma once

#include <cstdint>
#include <utility>

namespace Platform {

// TTipo names the handle's type (TValor), the value that holds nothing (Nenhum), which
// values hold nothing (Vazio: what a failed call answers) and how it is given back
// (Fechar: false, with errno or the thread's last error set, when the system reports a
// failure).
template <typename TTipo> class TAberto {
public:
  using TValor = typename TTipo::TValor;

  TAberto() noexcept = default;
  explicit TAberto(TValor Valor) noexcept : FValor(TTipo::Vazio(Valor) ? TTipo::Nenhum : Valor) {}
  TAberto(TAberto &&Outro) noexcept : FValor(Outro.Soltar()) {}
  TAberto &operator=(TAberto &&Outro) noexcept {
    if (this != &Outro) {
      Fechar();
      FValor = Outro.Soltar();
    }
    return *this;
  }
  TAberto(const TAberto &) = delete;
  TAberto &operator=(const TAberto &) = delete;
  ~TAberto() { Fechar(); }

  TValor Valor() const noexcept { return FValor; }
  explicit operator bool() const noexcept { return !TTipo::Vazio(FValor); }
  // Hands the handle over without closing it.
  TValor Soltar() noexcept { return std::exchange(FValor, TTipo::Nenhum); }
  // Gives the handle back now. A close that fails after writing may mean the data never
  // reached the disk: writers check this answer.
  bool Fechar() noexcept { return TTipo::Vazio(FValor) || TTipo::Fechar(Soltar()); }

private:
  TValor FValor = TTipo::Nenhum;
};

struct TTipoDescritor {
  using TValor = int;
  static constexpr TValor Nenhum = -1;
  static bool Vazio(TValor Fd) noexcept { return Fd < 0; }
  static bool Fechar(TValor Fd) noexcept; // close, or the C runtime's _close on Windows
};
using TDescritor = TAberto<TTipoDescritor>;

#ifdef _WIN32
struct TTipoManipulador {
  using TValor = void *; // HANDLE
  static constexpr TValor Nenhum = nullptr;
  // Some calls answer a null handle when they fail, others INVALID_HANDLE_VALUE.
  static bool Vazio(TValor H) noexcept {
    return H == nullptr || H == reinterpret_cast<TValor>(std::intptr_t(-1));
  }
  static bool Fechar(TValor H) noexcept; // CloseHandle
};
using TManipulador = TAberto<TTipoManipulador>;
using TAbertoNoSistema = TManipulador;

// Memory the system allocated for the caller and asks back with LocalFree: a security
// descriptor (GetSecurityInfo), a SID or a text converted from or to a string.
struct TTipoMemoriaLocal {
  using TValor = void *; // HLOCAL
  static constexpr TValor Nenhum = nullptr;
  static bool Vazio(TValor M) noexcept { return M == nullptr; }
  static bool Fechar(TValor M) noexcept; // LocalFree
};
using TMemoriaLocal = TAberto<TTipoMemoriaLocal>;
#else
using TAbertoNoSistema = TDescritor;
#endif

} // namespace Platform
