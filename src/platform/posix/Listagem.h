// The entries of a folder held by a descriptor.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Platform {

struct TEntradaListada {
  std::string Nome;
  unsigned char Tipo; // DT_REG, DT_DIR, DT_LNK, …; DT_UNKNOWN where the file system gives none
};

// Every entry directly in the folder open as Pasta, in the order the system lists them,
// without "." and ".."; nothing, with errno, when it cannot be listed. The descriptor
// stays as it is (the listing reads through a duplicate of its own, from the start).
std::optional<std::vector<TEntradaListada>> ListarDescritor(int Pasta);

} // namespace Platform
