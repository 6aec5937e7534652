#include "ArquivoSeguro.h"
#include "posix/PosixPlatform.h"
#include "posix/Spawn.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <cstdio>
#include <fstream>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

// A Linux path as Wine programs see it: the prefix's drive Z: is the root folder.
std::string CaminhoWindows(const std::string &Caminho) {
  std::string Saida = "Z:" + Caminho;
  for (char &C : Saida)
    if (C == '/')
      C = '\\';
  return Saida;
}

// Escapes of a string value of a desktop entry.
std::string EscaparValor(const std::string &Texto) {
  std::string Saida;
  for (char C : Texto) {
    switch (C) {
    case '\\':
      Saida += "\\\\";
      break;
    case '\n':
      Saida += "\\n";
      break;
    case '\t':
      Saida += "\\t";
      break;
    case '\r':
      Saida += "\\r";
      break;
    default:
      Saida += C;
    }
  }
  return Saida;
}

// One argument of the Exec key: quoted, with the reserved characters escaped, and
// '%' doubled so that it is not taken for a field code.
std::string ArgumentoExec(const std::string &Argumento) {
  std::string Saida = "\"";
  for (char C : Argumento) {
    if (C == '"' || C == '`' || C == '$' || C == '\\')
      Saida += '\\';
    if (C == '%')
      Saida += '%';
    Saida += C;
  }
  return Saida + "\"";
}

std::string PastaDe(const std::string &Caminho) {
  const std::size_t Barra = Caminho.rfind('/');
  return Barra == std::string::npos ? std::string("./") : Caminho.substr(0, Barra + 1);
}

// "…/Balcão.lnk" gives "Balcão".
std::string NomeBase(const std::string &Caminho) {
  std::string Nome = Caminho.substr(Caminho.rfind('/') + 1);
  const std::size_t Ponto = Nome.rfind('.');
  return Ponto == std::string::npos || Ponto == 0 ? Nome : Nome.substr(0, Ponto);
}

std::string EntradaDesktop(const ShortcutSpec &Definicao) {
  std::string Texto = "[Desktop Entry]\n";
  Texto += "Type=Application\n";
  Texto += "Version=1.0\n";
  const std::string Nome = NomeBase(Definicao.Destination);
  Texto += "Name=" + EscaparValor(Nome) + "\n";
  // A description equal to the name would only repeat it (the validators warn).
  if (!Definicao.Description.empty() && Definicao.Description != Nome)
    Texto += "Comment=" + EscaparValor(Definicao.Description) + "\n";
  // The string escapes apply to the whole value after the quoting of the argument.
  Texto += "Exec=" + EscaparValor("wine " + ArgumentoExec(Definicao.Target)) + "\n";
  Texto += "Path=" + EscaparValor(Definicao.WorkingDir) + "\n";
  Texto += "Terminal=false\n";
  return Texto;
}

} // namespace

bool PosixPlatform::RegisterLibrary(const std::string &LibraryPath) {
  const std::string Wine = FindProgram("wine");
  if (Wine.empty())
    return false;
  return SpawnDetached({Wine, "regsvr32", "/s", CaminhoWindows(LibraryPath)});
}

bool PosixPlatform::AddFont(const std::string &FontPath) {
  FT_Library Biblioteca = nullptr;
  if (FT_Init_FreeType(&Biblioteca) != 0)
    return false;
  FT_Face Face = nullptr;
  const bool Valida = FT_New_Face(Biblioteca, FontPath.c_str(), 0, &Face) == 0;
  if (Face)
    FT_Done_Face(Face);
  FT_Done_FreeType(Biblioteca);
  return Valida;
}

// A freedesktop entry named like the shortcut, replacing an earlier one at once, made
// executable and given to the owner of the desktop folder (the wizard may run as root
// for another user's desktop, who may have planted a link there: it is replaced, never
// written through). Wine has no elevation, so RunAsAdmin changes nothing.
bool PosixPlatform::CreateShortcut(const ShortcutSpec &Definicao) {
  try {
    const PastaSegura Pasta = PastaSegura::Abrir(PastaDe(Definicao.Destination));
    Pasta.Gravar(NomeBase(Definicao.Destination) + ".desktop", EntradaDesktop(Definicao),
                 Pasta.DonoDaPasta(0755));
    return true;
  } catch (const ErroArquivo &) {
    return false;
  }
}

bool PosixPlatform::OpenUrl(const std::string &Url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(Url)));
}

} // namespace Platform
