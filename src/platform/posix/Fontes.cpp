// Adding a font: Wine takes any font face it finds in the prefix's Fonts folder, so a
// font counts as added once its file there is a font face FreeType can open. The folder
// is the desktop user's: the file is opened and parsed by a child process with their
// rights (a link they planted reaches only what they may read; no parser reads their
// bytes as root), never followed when it is a link, never waited on when it is no
// regular file, and the whole check has a time limit.
#include "posix/ComoUsuario.h"
#include "posix/PosixPlatform.h"
#include "posix/Spawn.h"
#include "posix/UsuarioDesktop.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

constexpr int LimiteFonteMs = 30 * 1000;
// Far beyond any font of the retail system; a larger file is not taken for one.
constexpr off_t MaiorFonte = 64 << 20;
// What FreeType may allocate while it opens one face.
constexpr std::size_t TamanhoArena = 32u << 20;

// The child may not use malloc (it is the copy of a threaded process): FreeType gets
// its memory from one mapping, handed out in order and never given back. The child
// ends after one face anyway.
struct TArena {
  char *Inicio = nullptr;
  std::size_t Usado = 0;
};

void *Alocar(FT_Memory Memoria, long Tamanho) {
  auto *Arena = static_cast<TArena *>(Memoria->user);
  const std::size_t Alinhado = (std::size_t(Tamanho) + 15) & ~std::size_t(15);
  if (Tamanho <= 0 || Alinhado > TamanhoArena - Arena->Usado)
    return nullptr;
  void *Bloco = Arena->Inicio + Arena->Usado;
  Arena->Usado += Alinhado;
  return Bloco;
}

void Liberar(FT_Memory, void *) {}

void *Realocar(FT_Memory Memoria, long Atual, long Novo, void *Bloco) {
  void *Outro = Alocar(Memoria, Novo);
  if (Outro && Bloco)
    std::memcpy(Outro, Bloco, std::size_t(Atual < Novo ? Atual : Novo));
  return Outro;
}

// In the child: 0 when the regular file Caminho holds a font face FreeType opens.
int ChecarFonte(const char *Caminho) {
  TDescritor Fd(open(Caminho, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!Fd)
    return errno;
  struct stat Estado {};
  if (fstat(Fd.Valor(), &Estado) != 0 || !S_ISREG(Estado.st_mode) || Estado.st_size <= 0 ||
      Estado.st_size > MaiorFonte)
    return EINVAL;
  void *Bytes = mmap(nullptr, std::size_t(Estado.st_size), PROT_READ, MAP_PRIVATE, Fd.Valor(), 0);
  Fd.Fechar(); // the mapping stays
  void *Espaco =
      mmap(nullptr, TamanhoArena, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (Bytes == MAP_FAILED || Espaco == MAP_FAILED)
    return ENOMEM;
  TArena Arena{static_cast<char *>(Espaco), 0};
  FT_MemoryRec_ Memoria{&Arena, Alocar, Liberar, Realocar};
  FT_Library Biblioteca = nullptr;
  if (FT_New_Library(&Memoria, &Biblioteca) != 0)
    return ENOMEM;
  FT_Add_Default_Modules(Biblioteca);
  FT_Open_Args Abertura{};
  Abertura.flags = FT_OPEN_MEMORY;
  Abertura.memory_base = static_cast<const FT_Byte *>(Bytes);
  Abertura.memory_size = FT_Long(Estado.st_size);
  FT_Face Face = nullptr;
  return FT_Open_Face(Biblioteca, &Abertura, 0, &Face) == 0 ? 0 : EINVAL;
}

} // namespace

bool FonteValidaComo(const TUsuarioDesktop *Como, const std::string &FontPath) {
  return ExecutarNoFilho(Como, LimiteFonteMs, 0, [&](int) { return ChecarFonte(FontPath.c_str()); }).Erro ==
         0;
}

bool TPosixPlatform::AddFont(const std::string &FontPath) {
  return FonteValidaComo(AgindoPorOutroUsuario() ? &UsuarioDesktopAtual() : nullptr, FontPath);
}

} // namespace Platform
