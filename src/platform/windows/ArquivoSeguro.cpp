// Files written with privilege into folders another user may write, Windows side.
// A folder is held by a handle opened without delete sharing, so that neither it nor a
// folder above it can be renamed or removed while it is held: names under it keep
// meaning what they meant when it was opened. Entries are opened with
// FILE_FLAG_OPEN_REPARSE_POINT and a reparse point (junction, symbolic link) is never
// followed. A new file is made with CREATE_NEW under an unpredictable name and renamed
// through its own handle onto its final name: the rename replaces whatever was planted
// there, it never writes through it.
#include "ArquivoSeguro.h"
#include "ArquivoSeguroNoSistema.h"

#include "windows/Descarga.h"
#include "windows/Texto.h"
#include "windows/UsuarioDoDesktop.h"

#include <windows.h>

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <sddl.h>
#include <winternl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace Platform {
namespace {

constexpr int LimiteDeLinks = 40;

// The errno value whose description fits a Win32 error.
int ErroDe(DWORD Erro) {
  switch (Erro) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
  case ERROR_INVALID_DRIVE:
  case ERROR_BAD_NETPATH:
  case ERROR_BAD_NET_NAME:
    return ENOENT;
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION:
  case ERROR_PRIVILEGE_NOT_HELD:
    return EACCES;
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL:
    return ENOSPC;
  case ERROR_FILE_EXISTS:
  case ERROR_ALREADY_EXISTS:
    return EEXIST;
  case ERROR_WRITE_PROTECT:
    return EROFS;
  case ERROR_FILENAME_EXCED_RANGE:
    return ENAMETOOLONG;
  case ERROR_DIRECTORY:
    return ENOTDIR;
  case ERROR_CANT_ACCESS_FILE:
  case ERROR_CANT_RESOLVE_FILENAME:
    return ELOOP;
  case ERROR_TOO_MANY_OPEN_FILES:
    return EMFILE;
  case ERROR_INVALID_NAME:
  case ERROR_INVALID_PARAMETER:
    return EINVAL;
  case ERROR_DIR_NOT_EMPTY:
    return ENOTEMPTY;
  default:
    return EIO;
  }
}

int UltimoErro() { return ErroDe(GetLastError()); }

std::string ComBarraInvertida(std::string Caminho) {
  std::replace(Caminho.begin(), Caminho.end(), '/', '\\');
  if (Caminho.empty() || Caminho.back() != '\\')
    Caminho += '\\';
  return Caminho;
}

std::wstring Largo(const std::string &Pasta, const std::string &Nome) {
  return Platform::Largo(Pasta + Nome);
}

// Reparse point and folder bits of the handle's file.
bool Atributos(HANDLE H, DWORD &Saida) {
  FILE_ATTRIBUTE_TAG_INFO Info{};
  if (!GetFileInformationByHandleEx(H, FileAttributeTagInfo, &Info, sizeof(Info)))
    return false;
  Saida = Info.FileAttributes;
  return true;
}

// A reparse point on the way may be followed only when the system, the administrators
// or the running user made it: anyone else's could point anywhere.
bool LinkConfiavel(HANDLE H) {
  PSID Dono = nullptr;
  PSECURITY_DESCRIPTOR Descritor = nullptr;
  if (GetSecurityInfo(H, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &Dono, nullptr, nullptr, nullptr,
                      &Descritor) != ERROR_SUCCESS)
    return false;
  const TMemoriaLocal PosseDoDescritor(Descritor);
  bool Confiavel =
      Dono && (IsWellKnownSid(Dono, WinLocalSystemSid) || IsWellKnownSid(Dono, WinBuiltinAdministratorsSid));
  if (!Confiavel && Dono) {
    if (const TManipulador Token = TokenDoProcesso(); Token) {
      alignas(TOKEN_USER) unsigned char Buffer[256] = {};
      DWORD Tamanho = 0;
      if (GetTokenInformation(Token.Valor(), TokenUser, Buffer, sizeof(Buffer), &Tamanho))
        Confiavel = EqualSid(Dono, reinterpret_cast<TOKEN_USER *>(Buffer)->User.Sid) != FALSE;
    }
  }
  if (!Confiavel && Dono) {
    PSID Instalador = nullptr; // NT SERVICE\\TrustedInstaller
    if (ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
                               &Instalador)) {
      const TMemoriaLocal PosseDoSid(Instalador);
      Confiavel = EqualSid(Dono, Instalador) != FALSE;
    }
  }
  return Confiavel;
}

constexpr DWORD AcessoPasta = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
// No delete sharing: the folder cannot be renamed or removed while it is held.
constexpr DWORD CompartilhamentoPasta = FILE_SHARE_READ | FILE_SHARE_WRITE;

TManipulador AbrirPasta(const std::wstring &Caminho, bool SemSeguirLink) {
  return TManipulador(
      CreateFileW(Caminho.c_str(), AcessoPasta, CompartilhamentoPasta, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | (SemSeguirLink ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr));
}

// Opens the folder Caminho (absolute), component by component: each reparse point on
// the way must be trusted, and stays held until the folder itself is open.
TManipulador AbrirCaminho(const std::wstring &Caminho, int &Erro) {
  std::size_t Raiz = 0;
  if (Caminho.size() >= 3 && Caminho[1] == L':' && Caminho[2] == L'\\')
    Raiz = 3;
  else if (Caminho.starts_with(L"\\\\")) { // \\server\share\ .
    const std::size_t Servidor = Caminho.find(L'\\', 2);
    const std::size_t Compartilhamento =
        Servidor == std::wstring::npos ? std::wstring::npos : Caminho.find(L'\\', Servidor + 1);
    Raiz = Compartilhamento == std::wstring::npos ? Caminho.size() : Compartilhamento + 1;
  } else {
    Erro = EINVAL;
    return TManipulador();
  }
  std::vector<TManipulador> NoCaminho;
  int Links = 0;
  std::size_t Inicio = Raiz;
  while (Inicio < Caminho.size()) {
    std::size_t Fim = Caminho.find(L'\\', Inicio);
    if (Fim == std::wstring::npos)
      Fim = Caminho.size();
    const std::wstring Prefixo = Caminho.substr(0, Fim);
    Inicio = Fim + 1;
    if (Prefixo.back() == L'\\')
      continue;
    TManipulador H(CreateFileW(Prefixo.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE,
                               CompartilhamentoPasta, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    DWORD Attr = 0;
    if (!H || !Atributos(H.Valor(), Attr)) {
      Erro = UltimoErro();
      return TManipulador();
    }
    if (Attr & FILE_ATTRIBUTE_REPARSE_POINT) {
      if (++Links > LimiteDeLinks || !LinkConfiavel(H.Valor())) {
        Erro = ELOOP;
        return TManipulador();
      }
    } else if (!(Attr & FILE_ATTRIBUTE_DIRECTORY)) {
      Erro = ENOTDIR;
      return TManipulador();
    }
    NoCaminho.push_back(std::move(H));
  }
  TManipulador Pasta = AbrirPasta(Caminho, false);
  Erro = Pasta ? 0 : UltimoErro();
  DWORD Attr = 0;
  if (Pasta && (!Atributos(Pasta.Valor(), Attr) || !(Attr & FILE_ATTRIBUTE_DIRECTORY))) {
    Erro = ENOTDIR;
    return TManipulador();
  }
  return Pasta;
}

// Renames the open file H to Nome in the folder Pasta, replacing a file there. The
// name is relative to the folder's handle, so it lands in the very folder held; the
// Win32 call would take the name as a path of the current folder, so the native call
// it stands on is used.
bool RenomearPeloManipulador(HANDLE H, HANDLE Pasta, const std::wstring &Nome, bool Substituir = true) {
  const std::size_t Tamanho = sizeof(FILE_RENAME_INFO) + Nome.size() * sizeof(wchar_t);
  std::vector<unsigned char> Buffer(Tamanho, 0);
  auto *Info = reinterpret_cast<FILE_RENAME_INFO *>(Buffer.data());
  Info->ReplaceIfExists = Substituir ? TRUE : FALSE;
  Info->RootDirectory = Pasta;
  Info->FileNameLength = DWORD(Nome.size() * sizeof(wchar_t));
  std::memcpy(Info->FileName, Nome.data(), Nome.size() * sizeof(wchar_t));
  IO_STATUS_BLOCK Estado{};
  const NTSTATUS R = NtSetInformationFile(H, &Estado, Info, ULONG(Tamanho), FileRenameInformation);
  if (R >= 0)
    return true;
  SetLastError(RtlNtStatusToDosError(R));
  return false;
}

DWORD AtributosDe(const std::wstring &Caminho) { return GetFileAttributesW(Caminho.c_str()); }

// Removes the entry itself: a link is unlinked (a junction is a folder entry), never
// followed.
bool RemoverPeloCaminho(const std::wstring &Caminho, DWORD Attr) {
  if ((Attr & FILE_ATTRIBUTE_READONLY) && !(Attr & FILE_ATTRIBUTE_REPARSE_POINT))
    SetFileAttributesW(Caminho.c_str(), Attr & ~DWORD(FILE_ATTRIBUTE_READONLY));
  return (Attr & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(Caminho.c_str()) != FALSE
                                           : DeleteFileW(Caminho.c_str()) != FALSE;
}

TPastaSegura::Tipo TipoPelosAtributos(DWORD Attr) {
  return (Attr & FILE_ATTRIBUTE_REPARSE_POINT) ? TPastaSegura::Tipo::Link
         : (Attr & FILE_ATTRIBUTE_DIRECTORY)   ? TPastaSegura::Tipo::Pasta
         : (Attr & FILE_ATTRIBUTE_DEVICE)      ? TPastaSegura::Tipo::Outro
                                               : TPastaSegura::Tipo::Arquivo;
}

// A search of FindFirstFileExW, given back with FindClose.
struct TTipoBusca : TTipoManipulador {
  static bool Fechar(TValor H) noexcept { return FindClose(H) != FALSE; }
};

// The regular file at Caminho opened for reading, or nothing with Erro (ELOOP for a
// reparse point, EINVAL for a folder or anything else that is no file on a disk).
TManipulador AbrirArquivoParaLer(const std::wstring &Caminho, int &Erro) {
  TManipulador H(CreateFileW(Caminho.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!H) {
    const DWORD Codigo = GetLastError();
    // A folder opened without backup semantics answers "access denied".
    const DWORD Attr = AtributosDe(Caminho);
    Erro = Attr != INVALID_FILE_ATTRIBUTES && (Attr & FILE_ATTRIBUTE_REPARSE_POINT) ? ELOOP
           : Attr != INVALID_FILE_ATTRIBUTES && (Attr & FILE_ATTRIBUTE_DIRECTORY)   ? EINVAL
                                                                                    : ErroDe(Codigo);
    return H;
  }
  DWORD Attr = 0;
  if (!Atributos(H.Valor(), Attr) || (Attr & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
      GetFileType(H.Valor()) != FILE_TYPE_DISK) {
    Erro = (Attr & FILE_ATTRIBUTE_REPARSE_POINT) ? ELOOP : EINVAL;
    return TManipulador();
  }
  Erro = 0;
  return H;
}

// The handle of a volume that FlushFileBuffers takes ("\\.\C:"), for a folder on a
// lettered drive; "" for a share.
std::wstring VolumeDe(const std::wstring &Pasta) {
  wchar_t Raiz[MAX_PATH + 1] = {};
  if (!GetVolumePathNameW(Pasta.c_str(), Raiz, MAX_PATH))
    return {};
  const std::wstring Volume = Raiz;
  if (Volume.size() < 2 || Volume[1] != L':')
    return {};
  return L"\\\\.\\" + Volume.substr(0, 2);
}

} // namespace

// ---- what the shared part asks of this side ----------------------------------------

// Names are one component: no separator or drive, not "." or "..", nothing Win32
// would quietly change (trailing dots and spaces are dropped by it).
bool NoSistema::NomeSimples(const std::string &Nome) {
  return !Nome.empty() && Nome != "." && Nome != ".." &&
         Nome.find_first_of(std::string("/\\:*?\"<>|\0", 10)) == std::string::npos && Nome.back() != '.' &&
         Nome.back() != ' ';
}

std::vector<std::pair<std::string, TPastaSegura::Tipo>> NoSistema::Listar(const TPastaSegura &Pasta) {
  std::vector<std::pair<std::string, TPastaSegura::Tipo>> Nomes;
  WIN32_FIND_DATAW Dados{};
  const TAberto<TTipoBusca> Busca(FindFirstFileExW(Largo(Pasta.Caminho(), "*").c_str(), FindExInfoBasic,
                                                   &Dados, FindExSearchNameMatch, nullptr, 0));
  if (!Busca) {
    const DWORD Erro = GetLastError();
    if (Erro == ERROR_FILE_NOT_FOUND || Erro == ERROR_NO_MORE_FILES)
      return Nomes;
    throw EArquivo(ErroDe(Erro), "");
  }
  do {
    const std::wstring Nome = Dados.cFileName;
    if (Nome != L"." && Nome != L"..")
      Nomes.emplace_back(Utf8(Nome), TipoPelosAtributos(Dados.dwFileAttributes));
  } while (FindNextFileW(Busca.Valor(), &Dados));
  return Nomes;
}

bool NoSistema::RemoverEntrada(const TPastaSegura &Pasta, const std::string &Nome, bool) {
  const std::wstring Caminho = Largo(Pasta.Caminho(), Nome);
  const DWORD Attr = AtributosDe(Caminho);
  if (Attr != INVALID_FILE_ATTRIBUTES && RemoverPeloCaminho(Caminho, Attr))
    return true;
  const DWORD Erro = GetLastError();
  if (Erro != ERROR_FILE_NOT_FOUND && Erro != ERROR_PATH_NOT_FOUND)
    throw EArquivo(ErroDe(Erro), Nome);
  return false;
}

TAbertoNoSistema NoSistema::AbrirArquivo(const TPastaSegura &Pasta, const std::string &Nome, int &Erro) {
  return AbrirArquivoParaLer(Largo(Pasta.Caminho(), Nome), Erro);
}

// Descriptors handed out are the C runtime's, over the file's handle.
TDescritor NoSistema::ComoDescritor(TAbertoNoSistema Arquivo) {
  TDescritor Descritor(_open_osfhandle(reinterpret_cast<intptr_t>(Arquivo.Valor()), _O_RDONLY | _O_BINARY));
  if (Descritor)
    Arquivo.Soltar(); // the descriptor owns the handle now
  return Descritor;
}

std::uint64_t NoSistema::Tamanho(const TAbertoNoSistema &Arquivo) {
  LARGE_INTEGER Tamanho{};
  if (!GetFileSizeEx(Arquivo.Valor(), &Tamanho))
    throw EArquivo(EFBIG, "");
  return std::uint64_t(Tamanho.QuadPart);
}

std::size_t NoSistema::LerBloco(const TAbertoNoSistema &Arquivo, char *Bloco, std::size_t Tamanho) {
  DWORD Lidos = 0;
  if (!ReadFile(Arquivo.Valor(), Bloco, DWORD(std::min<std::size_t>(Tamanho, 1u << 30)), &Lidos, nullptr))
    throw EArquivo(UltimoErro(), "");
  return Lidos;
}

void NoSistema::GravarTudo(const TAbertoNoSistema &Arquivo, const char *Dados, std::size_t Tamanho) {
  while (Tamanho > 0) {
    DWORD Escritos = 0;
    if (!WriteFile(Arquivo.Valor(), Dados, DWORD(std::min<std::size_t>(Tamanho, 1u << 30)), &Escritos,
                   nullptr))
      throw EArquivo(UltimoErro(), "");
    if (Escritos == 0)
      throw EArquivo(EIO, "");
    Dados += Escritos;
    Tamanho -= Escritos;
  }
}

// The log is opened as itself inside its folder, held meanwhile: a reparse point in
// its place is opened, not followed, and refused, as is a second name (a hard link
// made by someone else would make this an append to another file).
TAbertoNoSistema NoSistema::AbrirParaAcrescentar(const TPastaSegura &Pasta, const std::string &Nome,
                                                 int &Erro) {
  TManipulador Arquivo(CreateFileW(Largo(Pasta.Caminho(), Nome).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!Arquivo) {
    Erro = UltimoErro();
    return Arquivo;
  }
  BY_HANDLE_FILE_INFORMATION Info{};
  Erro = GetFileInformationByHandle(Arquivo.Valor(), &Info) ? 0 : UltimoErro();
  if (Erro == 0 && ((Info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
                    Info.nNumberOfLinks != 1))
    Erro = EPERM;
  return Arquivo;
}

int NoSistema::ErroAtual() { return UltimoErro(); }

TManipulador NoSistema::Duplicado(HANDLE H) {
  HANDLE Copia = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), H, GetCurrentProcess(), &Copia, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return TManipulador();
  return TManipulador(Copia);
}

// ---- the owner of files made for the desktop user -------------------------------------

// Files take the permissions their folder passes on: there is no owner to give.
TDonoArquivo DonoDoUsuarioDesktop(std::uint32_t Modo) {
  TDonoArquivo Dono;
  Dono.Modo = Modo;
  return Dono;
}

// ---- TPastaSegura ------------------------------------------------------------------------

TPastaSegura::TPastaSegura(TAbertoNoSistema Pasta, std::string Caminho)
    : FPasta(std::move(Pasta)), FCaminho(ComBarraInvertida(std::move(Caminho))) {}

TPastaSegura TPastaSegura::Abrir(const std::string &Caminho) {
  int Erro = ENOENT;
  TManipulador H;
  std::string Completo;
  if (!Caminho.empty()) {
    const std::wstring Pedido = Platform::Largo(Caminho);
    std::wstring Absoluto(MAX_PATH, L'\0');
    DWORD N = GetFullPathNameW(Pedido.c_str(), DWORD(Absoluto.size()), Absoluto.data(), nullptr);
    if (N >= Absoluto.size()) {
      Absoluto.resize(N + 1);
      N = GetFullPathNameW(Pedido.c_str(), DWORD(Absoluto.size()), Absoluto.data(), nullptr);
    }
    if (N == 0 || N >= Absoluto.size()) {
      Erro = N == 0 ? UltimoErro() : ENAMETOOLONG;
    } else {
      Absoluto.resize(N);
      while (Absoluto.size() > 3 && Absoluto.back() == L'\\')
        Absoluto.pop_back();
      H = AbrirCaminho(Absoluto, Erro);
      Completo = Utf8(Absoluto);
    }
  }
  if (!H)
    throw EArquivo(Erro, NoSistema::Mensagem("abrir a pasta", Caminho, Erro));
  return TPastaSegura(std::move(H), Completo);
}

TPastaSegura TPastaSegura::Subpasta(const std::string &Nome, const TDonoArquivo *Dono) const {
  if (!NoSistema::NomeSimples(Nome))
    Falhar(EINVAL, Nome, "abrir a pasta");
  const std::wstring Caminho = Largo(FCaminho, Nome);
  TManipulador H = AbrirPasta(Caminho, true);
  if (!H && Dono) {
    const DWORD Erro = GetLastError();
    if (Erro == ERROR_FILE_NOT_FOUND || Erro == ERROR_PATH_NOT_FOUND) {
      // The folder takes the permissions its parent passes on.
      if (!CreateDirectoryW(Caminho.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        Falhar(UltimoErro(), Nome, "criar a pasta");
      H = AbrirPasta(Caminho, true);
    } else {
      SetLastError(Erro);
    }
  }
  if (!H)
    Falhar(UltimoErro(), Nome, "abrir a pasta");
  DWORD Attr = 0;
  if (!Atributos(H.Valor(), Attr) || (Attr & FILE_ATTRIBUTE_REPARSE_POINT) ||
      !(Attr & FILE_ATTRIBUTE_DIRECTORY))
    Falhar((Attr & FILE_ATTRIBUTE_REPARSE_POINT) ? ELOOP : ENOTDIR, Nome, "abrir a pasta");
  return TPastaSegura(std::move(H), FCaminho + Nome);
}

TPastaSegura::Tipo TPastaSegura::TipoDe(const std::string &Nome) const {
  if (!NoSistema::NomeSimples(Nome))
    return Tipo::Nenhum;
  const DWORD Attr = AtributosDe(Largo(FCaminho, Nome));
  return Attr == INVALID_FILE_ATTRIBUTES ? Tipo::Nenhum : TipoPelosAtributos(Attr);
}

// The owner decides: what the system, the administrators or the running user own,
// another user could not have made. (The folder's permissions are those it inherits.)
bool TPastaSegura::Privada() const { return LinkConfiavel(Nativo()); }

// An elevated run does not act for the desktop user through another account: its own
// folders are all there is to trust.
bool TPastaSegura::PrivadaDaInstalacao() const { return Privada(); }

TPastaSegura::TIdentidade TPastaSegura::Identidade() const {
  BY_HANDLE_FILE_INFORMATION Info{};
  if (!GetFileInformationByHandle(Nativo(), &Info))
    Falhar(UltimoErro(), "", "abrir a pasta");
  return {Info.dwVolumeSerialNumber, (std::uint64_t(Info.nFileIndexHigh) << 32) | Info.nFileIndexLow};
}

// This folder, held without delete sharing, keeps every folder above it from being
// renamed: the path of the one above names it still. It is taken only when it is the
// one the caller knew all the same.
TPastaSegura TPastaSegura::Mae(const TIdentidade &Esperada) const {
  const std::size_t Barra = FCaminho.find_last_of('\\', FCaminho.size() - 2);
  if (Barra == std::string::npos)
    Falhar(EINVAL, "..", "abrir a pasta");
  const std::string Caminho = FCaminho.substr(0, Barra + 1);
  TManipulador H = AbrirPasta(Platform::Largo(Caminho), false);
  if (!H)
    Falhar(UltimoErro(), "..", "abrir a pasta");
  TPastaSegura Acima(std::move(H), Caminho);
  if (!(Acima.Identidade() == Esperada))
    Falhar(EBUSY, "..", "abrir a pasta");
  return Acima;
}

void TPastaSegura::Mover(const std::string &Nome, const TPastaSegura &Destino,
                         const std::string &NomeDestino) const {
  if (!NoSistema::NomeSimples(Nome) || !NoSistema::NomeSimples(NomeDestino))
    Falhar(EINVAL, Nome, "mover");
  const TPastaSegura::Tipo NoDestino = Destino.TipoDe(NomeDestino);
  if (NoDestino == Tipo::Pasta)
    Destino.Falhar(EISDIR, NomeDestino, "substituir");
  DWORD Erro = ERROR_SUCCESS;
  {
    const TManipulador H(CreateFileW(Largo(FCaminho, Nome).c_str(),
                                     DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!H)
      Falhar(UltimoErro(), Nome, "ler");
    if (NoDestino == Tipo::Link)
      Destino.Remover(NomeDestino); // a junction is a folder entry and would block the rename
    if (RenomearPeloManipulador(H.Valor(), Destino.Nativo(), Platform::Largo(NomeDestino)))
      return;
    Erro = GetLastError();
  }
  if (Erro != ERROR_NOT_SAME_DEVICE)
    Destino.Falhar(ErroDe(Erro), NomeDestino, "gravar");
  int Codigo = 0;
  const TManipulador Origem = AbrirArquivoParaLer(Largo(FCaminho, Nome), Codigo);
  if (!Origem)
    Falhar(Codigo, Nome, "ler");
  Copiar(Nome, Origem, Destino, NomeDestino, TDonoArquivo{});
  Remover(Nome);
}

void TPastaSegura::MoverSemSubstituir(const std::string &Nome, const TPastaSegura &Destino,
                                      const std::string &NomeDestino) const {
  if (!NoSistema::NomeSimples(Nome) || !NoSistema::NomeSimples(NomeDestino))
    Falhar(EINVAL, Nome, "mover");
  // The entry itself, a folder as well as a file; a reparse point is not followed.
  const TManipulador H(CreateFileW(Largo(FCaminho, Nome).c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                   nullptr));
  if (!H)
    Falhar(UltimoErro(), Nome, "ler");
  if (!RenomearPeloManipulador(H.Valor(), Destino.Nativo(), Platform::Largo(NomeDestino), false))
    Destino.Falhar(UltimoErro(), NomeDestino, "gravar");
}

// A symbolic link: Windows gives it to administrators and, in developer mode, to
// everyone; elsewhere the creation fails and says so.
void TPastaSegura::CriarLink(const std::string &Nome, const std::string &Alvo) const {
  if (!NoSistema::NomeSimples(Nome))
    Falhar(EINVAL, Nome, "criar o link");
  std::string AlvoWindows = Alvo;
  std::replace(AlvoWindows.begin(), AlvoWindows.end(), '/', '\\');
  for (int Tentativa = 0; Tentativa < 100; ++Tentativa) {
    const std::string Temporario = NomeTemporario(Nome);
    const std::wstring CaminhoTemporario = Largo(FCaminho, Temporario);
    if (!CreateSymbolicLinkW(CaminhoTemporario.c_str(), Platform::Largo(AlvoWindows).c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
      if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS)
        continue;
      Falhar(UltimoErro(), Nome, "criar o link");
    }
    const Tipo Existente = TipoDe(Nome);
    if (Existente == Tipo::Pasta) {
      DeleteFileW(CaminhoTemporario.c_str());
      Falhar(EISDIR, Nome, "substituir");
    }
    if (Existente == Tipo::Link)
      Remover(Nome);
    if (!MoveFileExW(CaminhoTemporario.c_str(), Largo(FCaminho, Nome).c_str(), MOVEFILE_REPLACE_EXISTING)) {
      const int Erro = UltimoErro();
      DeleteFileW(CaminhoTemporario.c_str());
      Falhar(Erro, Nome, "criar o link");
    }
    return;
  }
  Falhar(EEXIST, Nome, "criar o link");
}

// Every file TArquivoNovo made was flushed when it was finished; what is left in memory is
// the file system's own record of names and sizes, which a flush of the whole volume
// writes. Only an administrator may open a volume: a run that may not has nothing of its
// own left unwritten. A flush that fails raises (see Descarga.h for a volume that takes
// none).
void TPastaSegura::Sincronizar() const {
  const std::wstring Volume = VolumeDe(Platform::Largo(FCaminho));
  if (Volume.empty())
    return;
  const TManipulador Disco(CreateFileW(Volume.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
  if (Disco && !FlushFileBuffers(Disco.Valor()) && DescargaDoVolumeFalhou(GetLastError()))
    Falhar(UltimoErro(), "", "gravar no disco");
}

std::uint64_t TPastaSegura::EspacoLivre() const {
  ULARGE_INTEGER Livre{};
  if (!GetDiskFreeSpaceExW(Platform::Largo(FCaminho).c_str(), &Livre, nullptr, nullptr))
    Falhar(UltimoErro(), "", "consultar o espaço livre de");
  return Livre.QuadPart;
}

// Files take the permissions their folder passes on: there is no owner to give.
TDonoArquivo TPastaSegura::DonoDaPasta(std::uint32_t Modo) const {
  TDonoArquivo Dono;
  Dono.Modo = Modo;
  return Dono;
}

bool TPastaSegura::MesmaMontagem(const TPastaSegura &Outra) const {
  BY_HANDLE_FILE_INFORMATION Esta{}, DaOutra{};
  return GetFileInformationByHandle(Nativo(), &Esta) &&
         GetFileInformationByHandle(Outra.Nativo(), &DaOutra) &&
         Esta.dwVolumeSerialNumber == DaOutra.dwVolumeSerialNumber;
}

// Only the entries set on Modelo itself are carried over (and whether it takes what its
// parent passes on); the inherited ones come from the new place. A folder with nothing
// of its own is left as it is.
void TPastaSegura::CopiarAcessoDe(const TPastaSegura &Modelo) const {
  PACL Acl = nullptr;
  PSECURITY_DESCRIPTOR Descritor = nullptr;
  if (const DWORD Erro = GetSecurityInfo(Modelo.Nativo(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                         nullptr, &Acl, nullptr, &Descritor);
      Erro != ERROR_SUCCESS)
    Modelo.Falhar(ErroDe(Erro), "", "ler as permissões da pasta");
  const TMemoriaLocal PosseDoDescritor(Descritor);
  SECURITY_DESCRIPTOR_CONTROL Controle = 0;
  DWORD Revisao = 0;
  GetSecurityDescriptorControl(Descritor, &Controle, &Revisao);
  const bool Protegida = (Controle & SE_DACL_PROTECTED) != 0;
  // A protected list goes as it is (a missing one too: everyone may do everything);
  // otherwise only its own entries, in their order.
  PACL Nova = Acl;
  std::vector<DWORD> Proprias;
  if (Acl && !Protegida) {
    std::vector<ACE_HEADER *> Entradas;
    DWORD Tamanho = sizeof(ACL);
    for (DWORD I = 0; I < Acl->AceCount; ++I) {
      ACE_HEADER *Entrada = nullptr;
      if (GetAce(Acl, I, reinterpret_cast<void **>(&Entrada)) && !(Entrada->AceFlags & INHERITED_ACE)) {
        Entradas.push_back(Entrada);
        Tamanho += Entrada->AceSize;
      }
    }
    if (Entradas.empty())
      return;
    Proprias.resize((Tamanho + sizeof(DWORD) - 1) / sizeof(DWORD));
    Nova = reinterpret_cast<PACL>(Proprias.data());
    bool Montada = InitializeAcl(Nova, DWORD(Proprias.size() * sizeof(DWORD)), ACL_REVISION) != FALSE;
    for (ACE_HEADER *Entrada : Entradas)
      Montada = Montada && AddAce(Nova, ACL_REVISION, MAXDWORD, Entrada, Entrada->AceSize);
    if (!Montada)
      Falhar(UltimoErro(), "", "definir as permissões da pasta");
  }
  std::wstring Caminho = Platform::Largo(FCaminho);
  if (const DWORD Erro = SetNamedSecurityInfoW(
          Caminho.data(), SE_FILE_OBJECT,
          DACL_SECURITY_INFORMATION |
              (Protegida ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION),
          nullptr, nullptr, Nova, nullptr);
      Erro != ERROR_SUCCESS)
    Falhar(ErroDe(Erro), "", "definir as permissões da pasta");
}

// One lock per folder, whatever path or handle reaches it: a named mutex after the
// folder's volume and file index, created by the first run and held until its
// TPastaSegura goes. A byte-range lock needs a file, which would add an entry to the
// folder; a mutex leaves the folder as it is.
bool TPastaSegura::Travar() const {
  BY_HANDLE_FILE_INFORMATION Info{};
  if (!GetFileInformationByHandle(Nativo(), &Info))
    Falhar(UltimoErro(), "", "travar a pasta");
  if (FTrava)
    return true;
  wchar_t Nome[96] = {};
  swprintf(Nome, 96, L"KapPasta-%08lx-%08lx%08lx", static_cast<unsigned long>(Info.dwVolumeSerialNumber),
           static_cast<unsigned long>(Info.nFileIndexHigh), static_cast<unsigned long>(Info.nFileIndexLow));
  TManipulador Trava;
  // Across sessions where the process may create global objects, else in its own.
  for (const wchar_t *Espaco : {L"Global\\", L"Local\\"}) {
    const std::wstring Completo = std::wstring(Espaco) + Nome;
    Trava = TManipulador(CreateMutexW(nullptr, FALSE, Completo.c_str()));
    if (Trava)
      break;
  }
  if (!Trava)
    Falhar(UltimoErro(), "", "travar a pasta");
  if (GetLastError() == ERROR_ALREADY_EXISTS)
    return false;
  FTrava = std::move(Trava);
  return true;
}

// ---- TArquivoNovo ------------------------------------------------------------------------

// A new file under an unpredictable name. A file for its owner alone (a mode without
// group or other bits: it holds a secret) is made with its own permissions, not those its
// folder passes on, from its first moment: no name ever shows it to other users.
void TArquivoNovo::CriarTemporario() {
  PSECURITY_DESCRIPTOR Privado = nullptr;
  if ((FDono.Modo & 0077) == 0 &&
      !ConvertStringSecurityDescriptorToSecurityDescriptorW(
          Platform::Largo(DescritorDoArquivoPrivado()).c_str(), SDDL_REVISION_1, &Privado, nullptr))
    Falhar(UltimoErro(), "criar o arquivo");
  const TMemoriaLocal PosseDoDescritor(Privado);
  SECURITY_ATTRIBUTES Seguranca{sizeof(SECURITY_ATTRIBUTES), Privado, FALSE};
  DWORD Ultimo = ERROR_SUCCESS;
  for (int Tentativa = 0; Tentativa < 100 && !FArquivo; ++Tentativa) {
    const std::string Temporario = NomeTemporario(FNome);
    // CREATE_NEW fails on anything already at the name, a planted link included.
    FArquivo = TManipulador(CreateFileW(Largo(FCaminhoPasta, Temporario).c_str(), GENERIC_WRITE | DELETE, 0,
                                        Privado ? &Seguranca : nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    Ultimo = GetLastError();
    if (FArquivo)
      FTemporario = Temporario;
    else if (Ultimo != ERROR_FILE_EXISTS && Ultimo != ERROR_ALREADY_EXISTS)
      break;
  }
  if (!FArquivo)
    Falhar(Ultimo == ERROR_FILE_EXISTS ? EEXIST : ErroDe(Ultimo), "criar o arquivo");
}

// The file at its own name. An entry that an archive names twice: the later one takes
// the place of the first.
void TArquivoNovo::CriarDireto() {
  const std::wstring Caminho = Largo(FCaminhoPasta, FNome);
  for (int Tentativa = 0; Tentativa < 2 && !FArquivo; ++Tentativa) {
    FArquivo = TManipulador(CreateFileW(Caminho.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!FArquivo &&
        (GetLastError() != ERROR_FILE_EXISTS || !RemoverPeloCaminho(Caminho, AtributosDe(Caminho))))
      break;
  }
  if (!FArquivo)
    Falhar(UltimoErro(), "criar o arquivo");
  FTemporario = FNome; // deleted again when the file is not finished
}

TArquivoNovo::~TArquivoNovo() { Descartar(); }

// The temporary file is deleted through its own handle, not by its name.
void TArquivoNovo::Descartar() noexcept {
  if (FArquivo) {
    FILE_DISPOSITION_INFO Apagar{};
    Apagar.DeleteFile = TRUE;
    const bool Apagado =
        SetFileInformationByHandle(FArquivo.Valor(), FileDispositionInfo, &Apagar, sizeof(Apagar)) != FALSE;
    FArquivo.Fechar();
    if (!Apagado && !FTemporario.empty())
      DeleteFileW(Largo(FCaminhoPasta, FTemporario).c_str());
  }
  FTemporario.clear();
}

// The file's data is flushed whatever NoDisco says: one flush for many files would need
// the whole volume, which only an administrator may open (see TPastaSegura::Sincronizar).
void TArquivoNovo::Concluir(bool) {
  if (!FArquivo)
    Falhar(EBADF, "gravar o arquivo");
  if (!FlushFileBuffers(FArquivo.Valor()))
    Falhar(UltimoErro(), "gravar o arquivo");
  if (FModo == Modo::Direto) {
    FTemporario.clear();
    if (!FArquivo.Fechar())
      Falhar(UltimoErro(), "gravar o arquivo");
    return;
  }
  const std::wstring Caminho = Largo(FCaminhoPasta, FNome);
  const DWORD Attr = AtributosDe(Caminho);
  if (Attr != INVALID_FILE_ATTRIBUTES) {
    if ((Attr & FILE_ATTRIBUTE_DIRECTORY) && !(Attr & FILE_ATTRIBUTE_REPARSE_POINT))
      Falhar(EISDIR, "substituir");
    // A planted link goes first: a junction is a folder entry, which no rename of a
    // file replaces. Should another be planted meanwhile, the rename fails; it never
    // writes through it.
    if (Attr & FILE_ATTRIBUTE_REPARSE_POINT)
      RemoverPeloCaminho(Caminho, Attr);
    else if (Attr & FILE_ATTRIBUTE_READONLY)
      SetFileAttributesW(Caminho.c_str(), Attr & ~DWORD(FILE_ATTRIBUTE_READONLY));
  }
  if (!RenomearPeloManipulador(FArquivo.Valor(), FPasta.Valor(), Platform::Largo(FNome)))
    Falhar(UltimoErro(), "gravar o arquivo");
  FTemporario.clear();
  if (!FArquivo.Fechar())
    Falhar(UltimoErro(), "gravar o arquivo");
}

} // namespace Platform
