// Libraries by architecture on Windows: a 64-bit Windows keeps the 32-bit programs'
// system folder apart (SysWOW64, reached through GetSystemWow64DirectoryW, which fails
// on a 32-bit Windows), with its own 32-bit regsvr32.
#include "Manipulador.h"
#include "windows/Texto.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

namespace Platform {
namespace {

std::string Pasta32Bits() {
  wchar_t Pasta[MAX_PATH] = {};
  const UINT N = GetSystemWow64DirectoryW(Pasta, MAX_PATH);
  return N == 0 || N >= MAX_PATH ? std::string() : ComBarra(Utf8(Pasta));
}

bool ArquivoExiste(const std::string &Caminho) {
  const DWORD Atributos = GetFileAttributesW(Largo(Caminho).c_str());
  return Atributos != INVALID_FILE_ATTRIBUTES && !(Atributos & FILE_ATTRIBUTE_DIRECTORY);
}

// Wine's own ntdll answers wine_get_version; Windows' has no such export.
bool SobWine() {
  const HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
  return Ntdll && GetProcAddress(Ntdll, "wine_get_version") != nullptr;
}

} // namespace

TPastasDeSistema TWindowsPlatform::SystemFolders() { return {SystemDirectory(), Pasta32Bits()}; }

TArquiteturaPE TWindowsPlatform::FileArchitecture(const std::string &Path) {
  const TManipulador Arquivo(CreateFileW(Largo(Path).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!Arquivo)
    return TArquiteturaPE::NaoPE;
  char Buffer[BytesCabecalhoPE];
  DWORD Lidos = 0;
  const BOOL Ok = ReadFile(Arquivo.Valor(), Buffer, sizeof(Buffer), &Lidos, nullptr);
  return Ok ? ArquiteturaPE(std::string_view(Buffer, Lidos)) : TArquiteturaPE::NaoPE;
}

TDestinoBiblioteca TWindowsPlatform::LibraryDestination(const std::string &LibraryPath) {
  return DestinoDaBiblioteca(FileArchitecture(LibraryPath), SystemFolders());
}

TResposta32Bits TWindowsPlatform::Runs32BitPrograms() {
  const TPastasDeSistema Pastas = SystemFolders();
  TResposta32Bits Resposta;
  Resposta.Execucao = Execucao32BitsNoWindows(
      Pastas, !Pastas.Sistema32.empty() && ArquivoExiste(Pastas.Sistema32 + "regsvr32.exe"), SobWine());
  return Resposta;
}

} // namespace Platform
