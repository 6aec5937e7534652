// UTF-8 at the platform interface, UTF-16 for every Win32 call.
#pragma once

#include <string>

namespace Platform {
std::wstring Largo(const std::string &Utf8);
std::string Utf8(const std::wstring &Largo);
std::string Utf8(const wchar_t *Largo);
// Folder with a trailing backslash ("" stays "").
std::string ComBarra(std::string Pasta);
// The folder part of a path, with its separator (".\\" when the path has none).
std::string PastaDe(const std::string &Caminho);
} // namespace Platform

struct _GUID;
namespace Platform {
// A folder the shell knows (FOLDERID_…), with separator; "" when it has none.
std::string PastaConhecida(const _GUID &Id);
} // namespace Platform
