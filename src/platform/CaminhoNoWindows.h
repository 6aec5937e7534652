// How long a path of the terminal is for the retail system's programs. They are Windows
// programs that open no path longer than MAX_PATH - 1 characters (they are not aware of
// longer ones), on Windows and under Wine alike; what they could never open is not
// installed. Under Wine a path of the system is seen on drive Z: ("/SistemaKAP_ret/a.exe"
// is "Z:\SistemaKAP_ret\a.exe").
#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// The longest path, in UTF-16 characters, that the terminal's programs open.
inline constexpr std::size_t MaiorCaminhoNoWindows = 259;

enum class TProgramasDoTerminal { Windows, Wine };

// The UTF-16 characters of Caminho (UTF-8, this system's form of the path) as the
// terminal's programs see it: on Windows the path itself, under Wine with the drive
// "Z:" before it.
std::size_t ComprimentoNoWindows(const std::string &Caminho, TProgramasDoTerminal Programas);
// The same for the programs of this build's system.
std::size_t ComprimentoNoWindows(const std::string &Caminho);

} // namespace Platform
