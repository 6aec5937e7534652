// The console: terminal checks, a typed password kept off the screen, and the one
// progress line that is rewritten in place.
#include "LinhaDeTerminal.h"
#include "posix/PosixPlatform.h"

#include <cstdio>
#include <mutex>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace Platform {
namespace {

int Descritor(TStdStream Stream) {
  switch (Stream) {
  case TStdStream::Input:
    return STDIN_FILENO;
  case TStdStream::Output:
    return STDOUT_FILENO;
  case TStdStream::Error:
    break;
  }
  return STDERR_FILENO;
}

// The terminal's settings from before the echo was turned off, put back as they were.
std::mutex EcoLock;
bool EcoDesligado = false;
termios EcoAntes{};

} // namespace

bool TPosixPlatform::IsTerminal(TStdStream Stream) { return isatty(Descritor(Stream)) == 1; }

bool TPosixPlatform::HideInputEcho() {
  std::lock_guard<std::mutex> Guard(EcoLock);
  if (EcoDesligado)
    return true;
  if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &EcoAntes) != 0)
    return false;
  termios Novo = EcoAntes;
  Novo.c_lflag &= ~tcflag_t(ECHO);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &Novo);
  EcoDesligado = true;
  return true;
}

void TPosixPlatform::RestoreInputEcho() {
  std::lock_guard<std::mutex> Guard(EcoLock);
  if (!EcoDesligado)
    return;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &EcoAntes);
  EcoDesligado = false;
}

// Carriage return, then "erase to the end of the line" of ANSI terminals. The width is
// asked every time: the window may have been resized since the last line.
void TPosixPlatform::RewriteLine(TStdStream Stream, const std::string &Text) {
  const bool Saida = Stream == TStdStream::Output;
  winsize Tamanho{};
  const int Largura =
      ioctl(Saida ? STDOUT_FILENO : STDERR_FILENO, TIOCGWINSZ, &Tamanho) == 0 ? Tamanho.ws_col : 0;
  const std::string Linha = "\r\033[K" + CortarParaColunas(Text, ColunasDaLinha(Largura));
  std::FILE *Arquivo = Saida ? stdout : stderr;
  std::fwrite(Linha.data(), 1, Linha.size(), Arquivo);
  std::fflush(Arquivo);
}

void TPosixPlatform::WriteText(TStdStream Stream, const std::string &Text) {
  std::FILE *Arquivo = Stream == TStdStream::Output ? stdout : stderr;
  std::fwrite(Text.data(), 1, Text.size(), Arquivo);
  std::fflush(Arquivo);
}

} // namespace Platform
