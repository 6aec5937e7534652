// Installation side effects: COM library registration, fonts, shell links, Internet
// shortcuts and opening a web address.
#include "ArquivoSeguro.h"
#include "windows/Com.h"
#include "windows/Programas.h"
#include "windows/Texto.h"
#include "windows/UsuarioDoDesktop.h"
#include "windows/WindowsPlatform.h"

#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shellapi.h>
#include <shlguid.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace Platform {
namespace {

// A registration that has not answered by then is taken as failed.
constexpr int EsperaRegsvr32Ms = 120 * 1000;

std::string NomeDe(const std::string &Caminho) {
  const std::size_t Barra = Caminho.find_last_of("\\/");
  return Barra == std::string::npos ? Caminho : Caminho.substr(Barra + 1);
}

// "Balcão.ttf" gives "Balcão".
std::string SemExtensao(const std::string &Nome) {
  const std::size_t Ponto = Nome.rfind('.');
  return Ponto == std::string::npos || Ponto == 0 ? Nome : Nome.substr(0, Ponto);
}

// The bytes of a shell link as the shell would save it.
bool BytesDoLink(const TDefinicaoAtalho &Definicao, std::string &Bytes) {
  TRef<IShellLinkW> Link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void **>(&Link))))
    return false;
  const std::wstring Alvo = Largo(Definicao.Target);
  // Target, working folder and description only: no arguments, icon or hot key.
  if (FAILED(Link->SetPath(Alvo.c_str())) ||
      FAILED(Link->SetWorkingDirectory(Largo(Definicao.WorkingDir).c_str())))
    return false;
  if (!Definicao.Description.empty() && FAILED(Link->SetDescription(Largo(Definicao.Description).c_str())))
    return false;
  if (Definicao.RunAsAdmin) {
    TRef<IShellLinkDataList> Dados;
    DWORD Flags = 0;
    if (FAILED(Link->QueryInterface(IID_IShellLinkDataList, reinterpret_cast<void **>(&Dados))) ||
        FAILED(Dados->GetFlags(&Flags)) || FAILED(Dados->SetFlags(Flags | SLDF_RUNAS_USER)))
      return false;
  }
  // Saved into memory: the file itself is written like every other file the
  // installation puts into the user's folders, never through a planted link.
  TRef<IPersistStream> Persistir;
  if (FAILED(Link->QueryInterface(IID_IPersistStream, reinterpret_cast<void **>(&Persistir))))
    return false;
  TRef<IStream> Memoria;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &Memoria)) || FAILED(Persistir->Save(Memoria.get(), TRUE)))
    return false;
  HGLOBAL Global = nullptr;
  if (FAILED(GetHGlobalFromStream(Memoria.get(), &Global)))
    return false;
  STATSTG Estado{};
  if (FAILED(Memoria->Stat(&Estado, STATFLAG_NONAME)))
    return false;
  const void *Dados = GlobalLock(Global);
  if (!Dados)
    return false;
  Bytes.assign(static_cast<const char *>(Dados), std::size_t(Estado.cbSize.QuadPart));
  GlobalUnlock(Global);
  // The mark lives in the LinkFlags of the file's header (offset 20). Some shell
  // implementations (Wine's) keep only the flags they compute themselves when saving:
  // the mark is then set there directly, as the shell itself would have written it.
  constexpr std::size_t PosicaoFlags = 20;
  if (Definicao.RunAsAdmin && Bytes.size() >= PosicaoFlags + 4) {
    std::uint32_t Cabecalho = 0;
    std::memcpy(&Cabecalho, Bytes.data() + PosicaoFlags, 4);
    Cabecalho |= SLDF_RUNAS_USER;
    std::memcpy(Bytes.data() + PosicaoFlags, &Cabecalho, 4);
  }
  return Bytes.size() > PosicaoFlags + 4;
}

// The name the fonts key of the registry gives a font: its file name and kind.
std::wstring NomeNoRegistro(const std::string &FontPath) {
  const std::string Nome = NomeDe(FontPath);
  std::string Extensao = Nome.size() > 4 ? Nome.substr(Nome.size() - 4) : std::string();
  for (char &C : Extensao)
    C = char(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
  const char *Tipo = Extensao == ".otf"                         ? " (OpenType)"
                     : Extensao == ".fon" || Extensao == ".fnt" ? ""
                                                                : " (TrueType)";
  return Largo(SemExtensao(Nome) + Tipo);
}

} // namespace

// "regsvr32.exe /s <library>" with the regsvr32 of the library's architecture, awaited:
// its exit status says whether the library registered. One that does not answer in
// time is stopped.
TFimDoPrograma TWindowsPlatform::RegisterLibrary(const std::string &Regsvr32,
                                                 const std::string &LibraryPath) {
  const int Limite = LimiteDoPrograma(EsperaRegsvr32Ms);
  if (Regsvr32.empty() || LibraryPath.empty() || LibraryPath.find('"') != std::string::npos ||
      Regsvr32.find('"') != std::string::npos)
    return TFimDoPrograma::De(TFimDoPrograma::TComo::NaoIniciado, ERROR_INVALID_PARAMETER, "regsvr32.exe",
                              Limite);
  return ExecutarEsperando(Regsvr32, "/s \"" + LibraryPath + "\"", "regsvr32.exe", Limite);
}

// The font file (already in the Fonts folder) is added to the running session and
// recorded in the fonts key, so that it stays after a restart; windows that list
// fonts are told.
bool TWindowsPlatform::AddFont(const std::string &FontPath) {
  const std::wstring Caminho = Largo(FontPath);
  if (AddFontResourceW(Caminho.c_str()) <= 0)
    return false;
  HKEY Chave = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0,
                      nullptr, 0, KEY_SET_VALUE, nullptr, &Chave, nullptr) == ERROR_SUCCESS) {
    // Fonts in the Fonts folder are recorded by file name alone.
    const std::string Fontes = FontsDirectory();
    const bool NaPastaDeFontes = !Fontes.empty() && FontPath.size() > Fontes.size() &&
                                 _strnicmp(FontPath.c_str(), Fontes.c_str(), Fontes.size()) == 0;
    const std::wstring Valor = NaPastaDeFontes ? Largo(NomeDe(FontPath)) : Caminho;
    RegSetValueExW(Chave, NomeNoRegistro(FontPath).c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE *>(Valor.c_str()),
                   DWORD((Valor.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(Chave);
  }
  DWORD_PTR Resposta = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 2000, &Resposta);
  return true;
}

// A shell link made by the shell's own object, with the "run as administrator" mark
// where asked.
TAtalhoCriado TWindowsPlatform::CreateShortcut(const TDefinicaoAtalho &Definicao) {
  TAtalhoCriado Atalho;
  const TCom Com;
  if (!Com.Pronto())
    return Atalho;
  std::string Bytes;
  Atalho.Criado = BytesDoLink(Definicao, Bytes) && GravarNoDesktop(Definicao.Destination, Bytes);
  return Atalho;
}

// Never over an existing file, like the copy into the system folders elsewhere. A Wine
// prefix without Wine's 32-bit part may lack its syswow64 folder (Windows always has
// SysWOW64): it is made, so that the library waits where the 32-bit programs will look.
bool TWindowsPlatform::CopyToSystemFolder(const std::string &Source, const std::string &Destination) {
  CreateDirectoryW(Largo(PastaDe(Destination)).c_str(), nullptr); // already there: nothing done
  return CopyFileW(Largo(Source).c_str(), Largo(Destination).c_str(), TRUE) != 0;
}

// The ".URL" profile file, with the lines the profile-string calls would write in
// this order; written whole like every file in the user's folders, so that a link
// planted at its name is replaced rather than written through.
bool TWindowsPlatform::CreateInternetShortcut(const TDefinicaoAtalhoInternet &Definicao) {
  if (Definicao.Url.empty() || Definicao.Url.find_first_of("\r\n") != std::string::npos ||
      Definicao.IconUrl.find_first_of("\r\n") != std::string::npos)
    return false;
  std::string Texto =
      "[DEFAULT]\r\nBASEURL=" + Definicao.Url + "\r\n[InternetShortcut]\r\nURL=" + Definicao.Url + "\r\n";
  if (!Definicao.IconUrl.empty())
    Texto += "IconIndex=1\r\nIconFile=" + Definicao.IconUrl + "\r\n";
  return GravarNoDesktop(Definicao.Destination, Texto);
}

bool TWindowsPlatform::DesktopUserMayWrite(const std::string &Folder) { return DesktopAceita(Folder); }

// A browser started by an elevated program would browse as administrator: the link is
// opened through the desktop's own shell instead (see UsuarioDoDesktop.cpp).
bool TWindowsPlatform::OpenUrl(const std::string &Url) {
  return !Url.empty() && AbrirComoUsuarioDoDesktop(Url);
}

} // namespace Platform
