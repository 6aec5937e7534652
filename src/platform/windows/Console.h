// Writing to the standard streams, shared by the console facilities and the handler of
// Ctrl+C (which runs on a thread of its own).
#pragma once

#include <string>

typedef void *HANDLE;

namespace Platform {

// What a standard stream takes: characters (a console, through its wide-character call,
// whatever code page it has) or the UTF-8 bytes (a pipe, a file, a device that is no
// console). TipoDoArquivo: what GetFileType answers; RespondeModoDeConsole: whether
// GetConsoleMode succeeds on the handle.
enum class TEscritaPadrao { Caracteres, Bytes };
TEscritaPadrao EscritaPara(unsigned long TipoDoArquivo, bool RespondeModoDeConsole);

// Texto (UTF-8) written to Destino the way EscritaPara chooses; errors are ignored.
void EscreverNoPadrao(HANDLE Destino, const std::string &Texto);

} // namespace Platform
