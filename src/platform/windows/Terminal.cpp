// The console: terminal checks, a typed password kept off the screen, and the one
// progress line that is rewritten in place.
#include "LinhaDeTerminal.h"
#include "windows/Console.h"
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

#include <cstdlib>
#include <mutex>

namespace Platform {
namespace {

HANDLE Manipulador(TStdStream Stream) {
  switch (Stream) {
  case TStdStream::Input:
    return GetStdHandle(STD_INPUT_HANDLE);
  case TStdStream::Output:
    return GetStdHandle(STD_OUTPUT_HANDLE);
  case TStdStream::Error:
    break;
  }
  return GetStdHandle(STD_ERROR_HANDLE);
}

std::mutex EcoLock;
bool EcoDesligado = false;
DWORD ModoAntes = 0;

UINT PaginaSaidaAntes = 0;
UINT PaginaEntradaAntes = 0;

void RestaurarPaginas() {
  if (PaginaSaidaAntes)
    SetConsoleOutputCP(PaginaSaidaAntes);
  if (PaginaEntradaAntes)
    SetConsoleCP(PaginaEntradaAntes);
}

} // namespace

// The program's texts are UTF-8: the console shows and reads them as such while the
// program runs, and gets its own code pages back at the end (the console outlives it).
void PrepararConsoleUtf8() {
  static std::once_flag Uma;
  std::call_once(Uma, [] {
    PaginaSaidaAntes = GetConsoleOutputCP();
    PaginaEntradaAntes = GetConsoleCP();
    if (PaginaSaidaAntes == 0 && PaginaEntradaAntes == 0)
      return; // no console
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    std::atexit(RestaurarPaginas);
  });
}

// A console answers GetConsoleMode; a file or a pipe does not.
bool TWindowsPlatform::IsTerminal(TStdStream Stream) {
  DWORD Modo = 0;
  const HANDLE H = Manipulador(Stream);
  return H != nullptr && H != INVALID_HANDLE_VALUE && GetConsoleMode(H, &Modo) != FALSE;
}

bool TWindowsPlatform::HideInputEcho() {
  std::lock_guard<std::mutex> Guard(EcoLock);
  if (EcoDesligado)
    return true;
  const HANDLE Entrada = GetStdHandle(STD_INPUT_HANDLE);
  if (!GetConsoleMode(Entrada, &ModoAntes))
    return false;
  if (!SetConsoleMode(Entrada, ModoAntes & ~DWORD(ENABLE_ECHO_INPUT)))
    return false;
  EcoDesligado = true;
  return true;
}

void TWindowsPlatform::RestoreInputEcho() {
  std::lock_guard<std::mutex> Guard(EcoLock);
  if (!EcoDesligado)
    return;
  SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), ModoAntes);
  EcoDesligado = false;
}

// The console's own calls rather than ANSI escapes, which older consoles print as
// they are: back to the start of the line, blank it, then write what fits the window.
void TWindowsPlatform::RewriteLine(TStdStream Stream, const std::string &Text) {
  const HANDLE Saida = Manipulador(Stream == TStdStream::Output ? TStdStream::Output : TStdStream::Error);
  CONSOLE_SCREEN_BUFFER_INFO Info{};
  if (!GetConsoleScreenBufferInfo(Saida, &Info)) {
    EscreverNoPadrao(Saida, "\r" + Text);
    return;
  }
  const int Largura = Info.srWindow.Right - Info.srWindow.Left + 1;
  const std::wstring Texto16 = Largo(CortarParaColunas(Text, ColunasDaLinha(Largura)));
  COORD Inicio{0, Info.dwCursorPosition.Y};
  DWORD Escritos = 0;
  FillConsoleOutputCharacterW(Saida, L' ', DWORD(Info.dwSize.X), Inicio, &Escritos);
  SetConsoleCursorPosition(Saida, Inicio);
  WriteConsoleW(Saida, Texto16.data(), DWORD(Texto16.size()), &Escritos, nullptr);
}

TEscritaPadrao EscritaPara(unsigned long TipoDoArquivo, bool RespondeModoDeConsole) {
  return TipoDoArquivo == FILE_TYPE_CHAR && RespondeModoDeConsole ? TEscritaPadrao::Caracteres
                                                                  : TEscritaPadrao::Bytes;
}

// A console converts bytes by its code page, which may not be UTF-8 (the program may
// not have set it yet, or the console ignores it): it gets characters instead.
void EscreverNoPadrao(HANDLE Destino, const std::string &Texto) {
  if (Destino == nullptr || Destino == INVALID_HANDLE_VALUE || Texto.empty())
    return;
  DWORD Modo = 0;
  DWORD Escritos = 0;
  if (EscritaPara(GetFileType(Destino), GetConsoleMode(Destino, &Modo) != FALSE) ==
      TEscritaPadrao::Caracteres) {
    const std::wstring Texto16 = Largo(Texto);
    WriteConsoleW(Destino, Texto16.data(), DWORD(Texto16.size()), &Escritos, nullptr);
    return;
  }
  for (std::size_t Feito = 0; Feito < Texto.size(); Feito += Escritos) {
    if (!WriteFile(Destino, Texto.data() + Feito, DWORD(Texto.size() - Feito), &Escritos, nullptr) ||
        Escritos == 0)
      return;
  }
}

void TWindowsPlatform::WriteText(TStdStream Stream, const std::string &Text) {
  EscreverNoPadrao(Manipulador(Stream == TStdStream::Output ? TStdStream::Output : TStdStream::Error), Text);
}

} // namespace Platform
