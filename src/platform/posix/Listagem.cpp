/*
 * Lists a folder through a duplicate of the caller's descriptor, so that closedir closes only the
 * copy.
 */
#include "posix/Listagem.h"
#include "Manipulador.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>

namespace Platform {

std::optional<std::vector<TEntradaListada>> ListarDescritor(int Pasta) {
  TDescritor Copia(fcntl(Pasta, F_DUPFD_CLOEXEC, 0));
  if (!Copia)
    return std::nullopt;
  const std::unique_ptr<DIR, int (*)(DIR *)> Lista(fdopendir(Copia.Valor()), closedir);
  if (!Lista)
    return std::nullopt;
  // closedir now closes the copy, so TDescritor must not close it too.
  Copia.Soltar(); // the listing owns it now
  // A duplicate shares the file offset, so earlier reads would otherwise skip entries.
  rewinddir(Lista.get());
  std::vector<TEntradaListada> Entradas;
  while (const dirent *E = readdir(Lista.get())) {
    const std::string Nome = E->d_name;
    if (Nome != "." && Nome != "..")
      Entradas.push_back({Nome, E->d_type});
  }
  return Entradas;
}

} // namespace Platform
