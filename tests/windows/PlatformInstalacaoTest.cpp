// The installation's side effects on Windows: shell links read back through the
// shell's own object, the Internet shortcut byte for byte, a font registered, a
// library registration awaited.
#include "ApoioWindows.h"
#include "Platform.h"

#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <vector>

using namespace ApoioWindows;

namespace {

class TCom {
public:
  TCom() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~TCom() { CoUninitialize(); }
};

struct TLinkLido {
  std::string Alvo, Pasta, Descricao;
  DWORD Flags = 0;
};

// Reads a .lnk through IShellLinkW and IPersistFile, as Explorer does.
bool LerLink(const std::string &Caminho, TLinkLido &Lido) {
  IShellLinkW *Link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void **>(&Link))))
    return false;
  IPersistFile *Arquivo = nullptr;
  IShellLinkDataList *Dados = nullptr;
  bool Ok = SUCCEEDED(Link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&Arquivo))) &&
            SUCCEEDED(Arquivo->Load(Largo(Caminho).c_str(), STGM_READ));
  wchar_t Texto[MAX_PATH * 2] = {};
  if (Ok && SUCCEEDED(Link->GetPath(Texto, MAX_PATH * 2, nullptr, SLGP_RAWPATH)))
    Lido.Alvo = Utf8(Texto);
  if (Ok && SUCCEEDED(Link->GetWorkingDirectory(Texto, MAX_PATH * 2)))
    Lido.Pasta = Utf8(Texto);
  if (Ok && SUCCEEDED(Link->GetDescription(Texto, MAX_PATH * 2)))
    Lido.Descricao = Utf8(Texto);
  Ok = Ok && SUCCEEDED(Link->QueryInterface(IID_IShellLinkDataList, reinterpret_cast<void **>(&Dados))) &&
       SUCCEEDED(Dados->GetFlags(&Lido.Flags));
  if (Dados)
    Dados->Release();
  if (Arquivo)
    Arquivo->Release();
  Link->Release();
  return Ok;
}

TEST(PlatformWindowsInstalacao, ShortcutsReadBackThroughTheShell) {
  const TCom Com;
  TPastaTemporaria Desktop("kap-desktop");
  TPastaTemporaria Local("kap-local");
  const std::string Pasta = Local.Caminho() + "SistemaKAP_ret\\";
  ASSERT_TRUE(CreateDirectoryW(Largo(Pasta).c_str(), nullptr));
  struct TCaso {
    std::string Arquivo, Programa, Descricao;
    bool Admin;
  };
  const std::vector<TCaso> Casos = {
      {"Balcão.lnk", "VemarBalcao.exe", "Vemar", false},
      {"SistemaKAP.lnk", "SistemaKap.exe", "SistemaKAP", true},
      {"SistemaKAP Escritório.lnk", "Ação.exe", "SistemaKAP Escritorio", true},
  };
  const auto P = Platform::CreateNative();
  for (const TCaso &Caso : Casos) {
    SCOPED_TRACE(Caso.Arquivo);
    ASSERT_TRUE(GravarArquivo(Pasta + Caso.Programa, "MZ"));
    Platform::TDefinicaoAtalho D;
    D.Target = Pasta + Caso.Programa;
    D.Destination = Desktop.Caminho() + Caso.Arquivo;
    D.WorkingDir = Pasta;
    D.Description = Caso.Descricao;
    D.RunAsAdmin = Caso.Admin;
    ASSERT_TRUE(P->CreateShortcut(D).Criado);
    TLinkLido Lido;
    ASSERT_TRUE(LerLink(D.Destination, Lido));
    EXPECT_EQ(Lido.Alvo, D.Target);
    // The shell may keep the folder with or without its last backslash.
    EXPECT_TRUE(Lido.Pasta == Pasta || Lido.Pasta + "\\" == Pasta) << Lido.Pasta;
    EXPECT_EQ(Lido.Descricao, Caso.Descricao);
    // Wine's shell link object answers only the flags it computes itself; Windows'
    // answers the file's.
    if (!SobWine()) {
      EXPECT_EQ((Lido.Flags & SLDF_RUNAS_USER) != 0, Caso.Admin);
    }
    // The header as the file format lays it out: "L", the class, LinkFlags at 20.
    std::string Bytes;
    ASSERT_TRUE(LerArquivo(D.Destination, Bytes));
    ASSERT_GT(Bytes.size(), 24u);
    EXPECT_EQ(Bytes.substr(0, 4), std::string("L\0\0\0", 4));
    EXPECT_EQ((static_cast<unsigned char>(Bytes[21]) & 0x20) != 0, Caso.Admin);
  }
  // Made again over itself: replaced, one file per shortcut and nothing else.
  Platform::TDefinicaoAtalho D;
  D.Target = Pasta + "VemarBalcao.exe";
  D.Destination = Desktop.Caminho() + "Balcão.lnk";
  D.WorkingDir = Pasta;
  D.Description = "Vemar";
  ASSERT_TRUE(P->CreateShortcut(D).Criado);
  int Arquivos = 0;
  WIN32_FIND_DATAW Dados{};
  const HANDLE Busca = FindFirstFileW(Largo(Desktop.Caminho() + "*").c_str(), &Dados);
  ASSERT_NE(Busca, INVALID_HANDLE_VALUE);
  do {
    Arquivos += (Dados.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
  } while (FindNextFileW(Busca, &Dados));
  FindClose(Busca);
  EXPECT_EQ(Arquivos, 3);
}

TEST(PlatformWindowsInstalacao, ShortcutIntoAMissingFolderFails) {
  const TCom Com;
  TPastaTemporaria Desktop;
  Platform::TDefinicaoAtalho D;
  D.Target = "C:\\Windows\\notepad.exe";
  D.Destination = Desktop.Caminho() + "nao-existe\\Caixa.lnk";
  D.WorkingDir = "C:\\Windows\\";
  EXPECT_FALSE(Platform::CreateNative()->CreateShortcut(D).Criado);
}

TEST(PlatformWindowsInstalacao, InternetShortcutIsTheProfileFile) {
  TPastaTemporaria Desktop;
  Platform::TDefinicaoAtalhoInternet D;
  D.Destination = Desktop.Caminho() + "Tolv Prela Kap - YouTube.URL";
  D.Url = "https://www.youtube.com/playlist?list=PLx";
  D.IconUrl = "http://www.youtube.com/favicon.ico";
  const auto P = Platform::CreateNative();
  ASSERT_TRUE(P->CreateInternetShortcut(D));
  std::string Texto;
  ASSERT_TRUE(LerArquivo(D.Destination, Texto));
  EXPECT_EQ(Texto, "[DEFAULT]\r\nBASEURL=https://www.youtube.com/playlist?list=PLx\r\n"
                   "[InternetShortcut]\r\nURL=https://www.youtube.com/playlist?list=PLx\r\n"
                   "IconIndex=1\r\nIconFile=http://www.youtube.com/favicon.ico\r\n");
  // The profile calls read what was written.
  wchar_t Lido[512] = {};
  GetPrivateProfileStringW(L"InternetShortcut", L"URL", L"", Lido, 512, Largo(D.Destination).c_str());
  EXPECT_EQ(Utf8(Lido), D.Url);
  // A line break in an address would add lines of its own: refused.
  D.Url = "https://x\r\n[InternetShortcut]";
  EXPECT_FALSE(P->CreateInternetShortcut(D));
}

// A TrueType font: Wine's own, else one of the machine's seen through Wine's Z: drive.
std::string FonteDeTeste() {
  for (const char *Caminho :
       {"Z:\\usr\\share\\wine\\fonts\\tahoma.ttf", "Z:\\usr\\share\\wine\\fonts\\courier.ttf",
        "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf", "C:\\Windows\\Fonts\\arial.ttf"}) {
    if (Existe(Caminho))
      return Caminho;
  }
  return {};
}

TEST(PlatformWindowsInstalacao, FontCopiedAndRegistered) {
  const std::string Origem = FonteDeTeste();
  if (Origem.empty())
    GTEST_SKIP() << "no TrueType font to install";
  const auto P = Platform::CreateNative();
  const std::string Destino = P->FontsDirectory() + "KapTesteÇão.ttf";
  DeleteFileW(Largo(Destino).c_str());
  ASSERT_TRUE(P->CopyToSystemFolder(Origem, Destino));
  EXPECT_FALSE(P->CopyToSystemFolder(Origem, Destino)); // never over an existing file
  EXPECT_TRUE(P->AddFont(Destino));
  HKEY Chave = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0,
                          KEY_QUERY_VALUE | KEY_SET_VALUE, &Chave),
            ERROR_SUCCESS);
  wchar_t Valor[MAX_PATH] = {};
  DWORD Tamanho = sizeof(Valor);
  EXPECT_EQ(RegQueryValueExW(Chave, L"KapTesteÇão (TrueType)", nullptr, nullptr,
                             reinterpret_cast<BYTE *>(Valor), &Tamanho),
            ERROR_SUCCESS);
  EXPECT_EQ(Utf8(Valor), "KapTesteÇão.ttf");
  RegDeleteValueW(Chave, L"KapTesteÇão (TrueType)");
  RegCloseKey(Chave);
  RemoveFontResourceW(Largo(Destino).c_str());
  DeleteFileW(Largo(Destino).c_str());

  // A file that is no font is refused.
  TPastaTemporaria Pasta;
  ASSERT_TRUE(GravarArquivo(Pasta.Caminho() + "falsa.ttf", "não é uma fonte"));
  EXPECT_FALSE(P->AddFont(Pasta.Caminho() + "falsa.ttf"));
}

// regsvr32 is awaited and its answer decides: a file that is no library is not loaded,
// a regsvr32 that is not there is not started.
TEST(PlatformWindowsInstalacao, LibraryRegistrationAnswersRegsvr32sStatus) {
  const auto P = Platform::CreateNative();
  TPastaTemporaria Pasta;
  const std::string Regsvr32 = P->SystemDirectory() + "regsvr32.exe";
  ASSERT_TRUE(GravarArquivo(Pasta.Caminho() + "grFingerX.dll", "não é uma biblioteca"));
  EXPECT_EQ(P->FileArchitecture(Pasta.Caminho() + "grFingerX.dll"), Platform::TArquiteturaPE::NaoPE);
  EXPECT_EQ(P->LibraryDestination(Pasta.Caminho() + "grFingerX.dll").Pasta, "");
  const auto Registro = [&](const std::string &Programa, const std::string &Biblioteca) {
    return Platform::ResultadoDoRegistro(P->RegisterLibrary(Programa, Biblioteca));
  };
  EXPECT_EQ(Registro(Regsvr32, Pasta.Caminho() + "grFingerX.dll"), Platform::TResultadoRegistro::NaoCarregou);
  EXPECT_EQ(Registro(Regsvr32, Pasta.Caminho() + "nao-existe.dll"),
            Platform::TResultadoRegistro::NaoCarregou);
  EXPECT_EQ(Registro(Regsvr32, "a\" /u \"b.dll"), Platform::TResultadoRegistro::NaoIniciado);
  EXPECT_EQ(Registro(Pasta.Caminho() + "regsvr32.exe", P->SystemDirectory() + "msxml3.dll"),
            Platform::TResultadoRegistro::NaoIniciado);
  const Platform::TFimDoPrograma Fim = P->RegisterLibrary(Regsvr32, Pasta.Caminho() + "grFingerX.dll");
  EXPECT_EQ(Fim.Programa, "regsvr32.exe");
  EXPECT_EQ(Fim.LimiteMs, 120 * 1000);
  // One of Wine's own COM libraries registers (on Windows that needs an administrator).
  if (SobWine()) {
    EXPECT_EQ(Registro(Regsvr32, P->SystemDirectory() + "msxml3.dll"),
              Platform::TResultadoRegistro::Registrada);
  }
}

std::string Minusculas(std::string Texto) {
  for (char &C : Texto)
    C = char(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
  return Texto;
}

// The registrable library of each architecture that the build makes (pe/ of the build
// folder: beside this program in the platform's own build, one folder up in the whole
// product's).
std::string BibliotecaConstruida(const char *Arquitetura) {
  wchar_t Programa[MAX_PATH] = {};
  const DWORD N = GetModuleFileNameW(nullptr, Programa, MAX_PATH);
  std::string Pasta = Utf8(std::wstring(Programa, N));
  Pasta = Pasta.substr(0, Pasta.find_last_of('\\') + 1);
  for (const std::string &Candidata : {Pasta + "pe\\", Pasta + "..\\pe\\"}) {
    const std::wstring Caminho = Largo(Candidata + "biblioteca-registravel-" + Arquitetura + ".dll");
    wchar_t Completo[MAX_PATH] = {};
    const DWORD M = GetFullPathNameW(Caminho.c_str(), MAX_PATH, Completo, nullptr); // without "..\"
    if (M > 0 && M < MAX_PATH && Existe(Utf8(Completo)))
      return Utf8(Completo);
  }
  return {};
}

std::string Registrada(const std::string &Nome) {
  wchar_t Dados[MAX_PATH] = {};
  DWORD Tamanho = sizeof(Dados);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\KapTestes\\Registrados", Largo(Nome).c_str(), RRF_RT_REG_SZ,
                   nullptr, Dados, &Tamanho) != ERROR_SUCCESS)
    return {};
  return Utf8(Dados);
}

// Each library by its PE header: a 64-bit one goes to the system folder and is
// registered there for real by the 64-bit regsvr32; a 32-bit one to SysWOW64, with the
// 32-bit regsvr32 of that folder, which registers it where 32-bit programs run (under
// this machine's Wine, without its 32-bit part, that regsvr32 is not there).
TEST(PlatformWindowsInstalacao, EachLibraryByItsArchitecture) {
  const auto P = Platform::CreateNative();
  const std::string X64 = BibliotecaConstruida("x64"), X86 = BibliotecaConstruida("x86");
  ASSERT_FALSE(X64.empty()) << "the registrable libraries were not built";
  ASSERT_FALSE(X86.empty());
  EXPECT_EQ(P->FileArchitecture(X64), Platform::TArquiteturaPE::X64);
  EXPECT_EQ(P->FileArchitecture(X86), Platform::TArquiteturaPE::X86);
  wchar_t Wow64[MAX_PATH] = {};
  const UINT N = GetSystemWow64DirectoryW(Wow64, MAX_PATH);
  ASSERT_GT(N, 0u) << "a 64-bit system has its 32-bit folder";
  const std::string Pasta32 = Utf8(std::wstring(Wow64, N)) + "\\";

  const Platform::TDestinoBiblioteca D64 = P->LibraryDestination(X64);
  EXPECT_EQ(Minusculas(D64.Pasta), Minusculas(P->SystemDirectory()));
  EXPECT_EQ(Minusculas(D64.Regsvr32), Minusculas(P->SystemDirectory() + "regsvr32.exe"));
  const Platform::TDestinoBiblioteca D86 = P->LibraryDestination(X86);
  EXPECT_EQ(Minusculas(D86.Pasta), Minusculas(Pasta32));
  EXPECT_EQ(Minusculas(D86.Regsvr32), Minusculas(Pasta32 + "regsvr32.exe"));

  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KapTestes\\Registrados");
  EXPECT_TRUE(P->RegisterLibrary(D64.Regsvr32, X64).Saiu(0));
  EXPECT_EQ(Minusculas(Registrada("biblioteca-registravel-x64.dll")), Minusculas(X64));
  const Platform::TExecucao32Bits Execucao = P->Runs32BitPrograms().Execucao;
  if (Execucao == Platform::TExecucao32Bits::Executa) {
    EXPECT_TRUE(P->RegisterLibrary(D86.Regsvr32, X86).Saiu(0));
    EXPECT_EQ(Minusculas(Registrada("biblioteca-registravel-x86.dll")), Minusculas(X86));
  } else {
    EXPECT_EQ(Execucao, SobWine() ? Platform::TExecucao32Bits::WineSem32Bits
                                  : Platform::TExecucao32Bits::WindowsSem32Bits);
    EXPECT_FALSE(Existe(Pasta32 + "regsvr32.exe"));
    EXPECT_EQ(Platform::ResultadoDoRegistro(P->RegisterLibrary(D86.Regsvr32, X86)),
              Platform::TResultadoRegistro::NaoIniciado);
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KapTestes\\Registrados");
}

} // namespace
