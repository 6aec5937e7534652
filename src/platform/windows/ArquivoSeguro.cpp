// Files written with privilege into folders another user may write, Windows side.
// A folder is held by a handle opened without delete sharing, so that neither it nor a
// folder above it can be renamed or removed while it is held: names under it keep
// meaning what they meant when it was opened. Entries are opened with
// FILE_FLAG_OPEN_REPARSE_POINT and a reparse point (junction, symbolic link) is never
// followed. A new file is made with CREATE_NEW under an unpredictable name and renamed
// through its own handle onto its final name: the rename replaces whatever was planted
// there, it never writes through it. Handles travel as int (Windows keeps kernel
// handles within 32 bits for exactly this), so the interface is the same as on POSIX.
#include "ArquivoSeguro.h"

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
#include <map>
#include <mutex>
#include <utility>

namespace Platform {
namespace {

constexpr int LimiteDeLinks = 40;
constexpr int LimiteDeProfundidade = 256;

HANDLE Manipulador(int Fd) { return LongToHandle(Fd); }
int Inteiro(HANDLE H) { return H == INVALID_HANDLE_VALUE ? -1 : HandleToLong(H); }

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

// Names are one component: no separator or drive, not "." or "..", nothing Win32
// would quietly change (trailing dots and spaces are dropped by it).
bool NomeSimples(const std::string &Nome) {
  return !Nome.empty() && Nome != "." && Nome != ".." &&
         Nome.find_first_of(std::string("/\\:*?\"<>|\0", 10)) == std::string::npos && Nome.back() != '.' &&
         Nome.back() != ' ';
}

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
  bool Confiavel =
      Dono && (IsWellKnownSid(Dono, WinLocalSystemSid) || IsWellKnownSid(Dono, WinBuiltinAdministratorsSid));
  if (!Confiavel && Dono) {
    HANDLE Token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &Token)) {
      alignas(TOKEN_USER) unsigned char Buffer[256] = {};
      DWORD Tamanho = 0;
      if (GetTokenInformation(Token, TokenUser, Buffer, sizeof(Buffer), &Tamanho))
        Confiavel = EqualSid(Dono, reinterpret_cast<TOKEN_USER *>(Buffer)->User.Sid) != FALSE;
      CloseHandle(Token);
    }
  }
  if (!Confiavel && Dono) {
    PSID Instalador = nullptr; // NT SERVICE\TrustedInstaller
    if (ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
                               &Instalador)) {
      Confiavel = EqualSid(Dono, Instalador) != FALSE;
      LocalFree(Instalador);
    }
  }
  LocalFree(Descritor);
  return Confiavel;
}

constexpr DWORD AcessoPasta = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
// No delete sharing: the folder cannot be renamed or removed while it is held.
constexpr DWORD CompartilhamentoPasta = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE AbrirPasta(const std::wstring &Caminho, bool SemSeguirLink) {
  return CreateFileW(Caminho.c_str(), AcessoPasta, CompartilhamentoPasta, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | (SemSeguirLink ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
                     nullptr);
}

// Opens the folder Caminho (absolute), component by component: each reparse point on
// the way must be trusted, and stays held until the folder itself is open.
HANDLE AbrirCaminho(const std::wstring &Caminho, int &Erro) {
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
    return INVALID_HANDLE_VALUE;
  }
  std::vector<HANDLE> NoCaminho;
  const auto Fechar = [&] {
    for (HANDLE H : NoCaminho)
      CloseHandle(H);
  };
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
    const HANDLE H = CreateFileW(Prefixo.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE,
                                 CompartilhamentoPasta, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (H == INVALID_HANDLE_VALUE) {
      Erro = UltimoErro();
      Fechar();
      return INVALID_HANDLE_VALUE;
    }
    NoCaminho.push_back(H);
    DWORD Attr = 0;
    if (!Atributos(H, Attr)) {
      Erro = UltimoErro();
      Fechar();
      return INVALID_HANDLE_VALUE;
    }
    if (Attr & FILE_ATTRIBUTE_REPARSE_POINT) {
      if (++Links > LimiteDeLinks || !LinkConfiavel(H)) {
        Erro = ELOOP;
        Fechar();
        return INVALID_HANDLE_VALUE;
      }
    } else if (!(Attr & FILE_ATTRIBUTE_DIRECTORY)) {
      Erro = ENOTDIR;
      Fechar();
      return INVALID_HANDLE_VALUE;
    }
  }
  const HANDLE Pasta = AbrirPasta(Caminho, false);
  Erro = Pasta == INVALID_HANDLE_VALUE ? UltimoErro() : 0;
  DWORD Attr = 0;
  if (Pasta != INVALID_HANDLE_VALUE && (!Atributos(Pasta, Attr) || !(Attr & FILE_ATTRIBUTE_DIRECTORY))) {
    CloseHandle(Pasta);
    Erro = ENOTDIR;
    Fechar();
    return INVALID_HANDLE_VALUE;
  }
  Fechar();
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
bool RemoverEntrada(const std::wstring &Caminho, DWORD Attr) {
  if ((Attr & FILE_ATTRIBUTE_READONLY) && !(Attr & FILE_ATTRIBUTE_REPARSE_POINT))
    SetFileAttributesW(Caminho.c_str(), Attr & ~DWORD(FILE_ATTRIBUTE_READONLY));
  return (Attr & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(Caminho.c_str()) != FALSE
                                           : DeleteFileW(Caminho.c_str()) != FALSE;
}

std::vector<std::pair<std::wstring, DWORD>> Listar(const std::string &Pasta) {
  std::vector<std::pair<std::wstring, DWORD>> Nomes;
  WIN32_FIND_DATAW Dados{};
  const HANDLE Busca =
      FindFirstFileExW(Largo(Pasta, "*").c_str(), FindExInfoBasic, &Dados, FindExSearchNameMatch, nullptr, 0);
  if (Busca == INVALID_HANDLE_VALUE) {
    const DWORD Erro = GetLastError();
    if (Erro == ERROR_FILE_NOT_FOUND || Erro == ERROR_NO_MORE_FILES)
      return Nomes;
    throw ErroArquivo(ErroDe(Erro), "");
  }
  do {
    const std::wstring Nome = Dados.cFileName;
    if (Nome != L"." && Nome != L"..")
      Nomes.emplace_back(Nome, Dados.dwFileAttributes);
  } while (FindNextFileW(Busca, &Dados));
  FindClose(Busca);
  return Nomes;
}

void RemoverEm(const std::string &Pasta, const std::string &Nome, int Profundidade);

void EsvaziarEm(const std::string &Pasta, int Profundidade) {
  if (Profundidade > LimiteDeProfundidade)
    throw ErroArquivo(ELOOP, "");
  for (const auto &Entrada : Listar(Pasta))
    RemoverEm(Pasta, Utf8(Entrada.first), Profundidade);
}

void RemoverEm(const std::string &Pasta, const std::string &Nome, int Profundidade) {
  const std::wstring Caminho = Largo(Pasta, Nome);
  const DWORD Attr = AtributosDe(Caminho);
  if (Attr == INVALID_FILE_ATTRIBUTES) {
    const DWORD Erro = GetLastError();
    if (Erro == ERROR_FILE_NOT_FOUND || Erro == ERROR_PATH_NOT_FOUND)
      return;
    throw ErroArquivo(ErroDe(Erro), Nome);
  }
  if ((Attr & FILE_ATTRIBUTE_DIRECTORY) && !(Attr & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // Held while it is emptied, so that it cannot be swapped for a link meanwhile.
    const HANDLE Sub = AbrirPasta(Caminho, true);
    if (Sub == INVALID_HANDLE_VALUE)
      throw ErroArquivo(UltimoErro(), Nome);
    DWORD Aberto = 0;
    if (!Atributos(Sub, Aberto) || (Aberto & FILE_ATTRIBUTE_REPARSE_POINT)) {
      CloseHandle(Sub);
      throw ErroArquivo(ELOOP, Nome);
    }
    try {
      EsvaziarEm(Pasta + Nome + "\\", Profundidade + 1);
    } catch (...) {
      CloseHandle(Sub);
      throw;
    }
    CloseHandle(Sub);
  }
  if (!RemoverEntrada(Caminho, Attr)) {
    const DWORD Erro = GetLastError();
    if (Erro != ERROR_FILE_NOT_FOUND && Erro != ERROR_PATH_NOT_FOUND)
      throw ErroArquivo(ErroDe(Erro), Nome);
  }
}

// Locks taken by Travar, by folder handle: a named mutex per folder (volume and file
// index), which exists as long as a run holds it.
std::mutex TravasLock;
std::map<int, HANDLE> &Travas() {
  static std::map<int, HANDLE> Mapa;
  return Mapa;
}

void Soltar(int Fd) {
  std::lock_guard<std::mutex> Guard(TravasLock);
  const auto Achada = Travas().find(Fd);
  if (Achada != Travas().end()) {
    CloseHandle(Achada->second);
    Travas().erase(Achada);
  }
}

void FecharPasta(int &Fd) {
  if (Fd >= 0) {
    Soltar(Fd);
    CloseHandle(Manipulador(Fd));
    Fd = -1;
  }
}

} // namespace

// Files take the permissions their folder passes on: there is no owner to give.
DonoArquivo DonoDoUsuarioDesktop(std::uint32_t Modo) {
  DonoArquivo Dono;
  Dono.Modo = Modo;
  return Dono;
}

// Descriptors handed out are the C runtime's, over the file's handle.
void FecharDescritor(int Fd) {
  if (Fd >= 0)
    _close(Fd);
}

// The log is opened as itself inside its folder, held meanwhile: a reparse point in
// its place is opened, not followed, and refused, as is a second name (a hard link
// made by someone else would make this an append to another file).
void AcrescentarAoArquivo(const std::string &Caminho, std::string_view Conteudo) {
  const std::size_t Barra = Caminho.find_last_of("\\/");
  const std::string Nome = Barra == std::string::npos ? Caminho : Caminho.substr(Barra + 1);
  const auto Falhar = [&](int Codigo) {
    throw ErroArquivo(Codigo, "Não foi possível gravar \"" + Caminho + "\": " + DescricaoErro(Codigo) + ".");
  };
  if (!NomeSimples(Nome))
    Falhar(EINVAL);
  const PastaSegura Pasta =
      PastaSegura::Abrir(Barra == std::string::npos ? "." : Caminho.substr(0, Barra + 1));
  const HANDLE Arquivo = CreateFileW(Largo(Pasta.Caminho(), Nome).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (Arquivo == INVALID_HANDLE_VALUE)
    Falhar(UltimoErro());
  BY_HANDLE_FILE_INFORMATION Info{};
  int Erro = GetFileInformationByHandle(Arquivo, &Info) ? 0 : UltimoErro();
  if (Erro == 0 && ((Info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
                    Info.nNumberOfLinks != 1))
    Erro = EPERM;
  const char *Bytes = Conteudo.data();
  std::size_t Falta = Conteudo.size();
  while (Erro == 0 && Falta > 0) {
    DWORD Gravados = 0;
    if (!WriteFile(Arquivo, Bytes, DWORD(std::min<std::size_t>(Falta, 1u << 30)), &Gravados, nullptr))
      Erro = UltimoErro();
    else if (Gravados == 0)
      Erro = EIO;
    Bytes += Gravados;
    Falta -= Gravados;
  }
  if (!CloseHandle(Arquivo) && Erro == 0)
    Erro = UltimoErro();
  if (Erro != 0)
    Falhar(Erro);
}

PastaSegura::PastaSegura(int Fd, std::string Caminho)
    : FFd(Fd), FCaminho(ComBarraInvertida(std::move(Caminho))) {}

PastaSegura::PastaSegura(PastaSegura &&Outra) noexcept
    : FFd(std::exchange(Outra.FFd, -1)), FCaminho(std::move(Outra.FCaminho)) {}

PastaSegura &PastaSegura::operator=(PastaSegura &&Outra) noexcept {
  if (this != &Outra) {
    FecharPasta(FFd);
    FFd = std::exchange(Outra.FFd, -1);
    FCaminho = std::move(Outra.FCaminho);
  }
  return *this;
}

PastaSegura::~PastaSegura() { FecharPasta(FFd); }

void PastaSegura::Falhar(int Codigo, const std::string &Nome, const char *Acao) const {
  throw ErroArquivo(Codigo, std::string("Não foi possível ") + Acao + " \"" + FCaminho + Nome +
                                "\": " + DescricaoErro(Codigo) + ".");
}

PastaSegura PastaSegura::Abrir(const std::string &Caminho) {
  int Erro = ENOENT;
  HANDLE H = INVALID_HANDLE_VALUE;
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
  if (H == INVALID_HANDLE_VALUE)
    throw ErroArquivo(Erro,
                      "Não foi possível abrir a pasta \"" + Caminho + "\": " + DescricaoErro(Erro) + ".");
  return PastaSegura(Inteiro(H), Completo);
}

PastaSegura PastaSegura::Duplicar() const {
  HANDLE Copia = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), Manipulador(FFd), GetCurrentProcess(), &Copia, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    Falhar(UltimoErro(), "", "abrir a pasta");
  return PastaSegura(Inteiro(Copia), FCaminho);
}

PastaSegura PastaSegura::Subpasta(const std::string &Nome, const DonoArquivo *Dono) const {
  if (!NomeSimples(Nome))
    Falhar(EINVAL, Nome, "abrir a pasta");
  const std::wstring Caminho = Largo(FCaminho, Nome);
  HANDLE H = AbrirPasta(Caminho, true);
  if (H == INVALID_HANDLE_VALUE && Dono) {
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
  if (H == INVALID_HANDLE_VALUE)
    Falhar(UltimoErro(), Nome, "abrir a pasta");
  DWORD Attr = 0;
  if (!Atributos(H, Attr) || (Attr & FILE_ATTRIBUTE_REPARSE_POINT) || !(Attr & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(H);
    Falhar((Attr & FILE_ATTRIBUTE_REPARSE_POINT) ? ELOOP : ENOTDIR, Nome, "abrir a pasta");
  }
  return PastaSegura(Inteiro(H), FCaminho + Nome);
}

PastaSegura::Tipo PastaSegura::TipoDe(const std::string &Nome) const {
  if (!NomeSimples(Nome))
    return Tipo::Nenhum;
  const DWORD Attr = AtributosDe(Largo(FCaminho, Nome));
  if (Attr == INVALID_FILE_ATTRIBUTES)
    return Tipo::Nenhum;
  if (Attr & FILE_ATTRIBUTE_REPARSE_POINT)
    return Tipo::Link;
  if (Attr & FILE_ATTRIBUTE_DIRECTORY)
    return Tipo::Pasta;
  if (Attr & FILE_ATTRIBUTE_DEVICE)
    return Tipo::Outro;
  return Tipo::Arquivo;
}

std::vector<std::string> PastaSegura::Arquivos() const {
  std::vector<std::string> Nomes;
  try {
    for (const auto &[Nome, Attr] : Listar(FCaminho)) {
      if (!(Attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)))
        Nomes.push_back(Utf8(Nome));
    }
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), "", "listar a pasta");
  }
  std::sort(Nomes.begin(), Nomes.end());
  return Nomes;
}

std::vector<std::pair<std::string, PastaSegura::Tipo>> PastaSegura::Entradas() const {
  std::vector<std::pair<std::string, Tipo>> Lista;
  try {
    for (const auto &[Nome, Attr] : Listar(FCaminho)) {
      const Tipo T = (Attr & FILE_ATTRIBUTE_REPARSE_POINT) ? Tipo::Link
                     : (Attr & FILE_ATTRIBUTE_DIRECTORY)   ? Tipo::Pasta
                     : (Attr & FILE_ATTRIBUTE_DEVICE)      ? Tipo::Outro
                                                           : Tipo::Arquivo;
      Lista.emplace_back(Utf8(Nome), T);
    }
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), "", "listar a pasta");
  }
  std::sort(Lista.begin(), Lista.end());
  return Lista;
}

void PastaSegura::Remover(const std::string &Nome) const {
  if (!NomeSimples(Nome))
    Falhar(EINVAL, Nome, "remover");
  try {
    RemoverEm(FCaminho, Nome, 0);
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), Nome, "remover");
  }
}

void PastaSegura::Esvaziar() const {
  try {
    EsvaziarEm(FCaminho, 0);
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), "", "esvaziar a pasta");
  }
}

std::size_t PastaSegura::RemoverTemporarios() const {
  std::vector<std::pair<std::wstring, DWORD>> Entradas;
  try {
    Entradas = Listar(FCaminho);
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), "", "listar a pasta");
  }
  std::size_t Removidos = 0;
  for (const auto &[NomeLargo, Attr] : Entradas) {
    const std::string Nome = Utf8(NomeLargo);
    if (!EhNomeTemporario(Nome) ||
        ((Attr & FILE_ATTRIBUTE_DIRECTORY) && !(Attr & FILE_ATTRIBUTE_REPARSE_POINT)))
      continue;
    if (RemoverEntrada(Largo(FCaminho, Nome), Attr))
      ++Removidos;
    else if (GetLastError() != ERROR_FILE_NOT_FOUND)
      Falhar(UltimoErro(), Nome, "remover");
  }
  return Removidos;
}

// The owner decides: what the system, the administrators or the running user own,
// another user could not have made. (The folder's permissions are those it inherits.)
bool PastaSegura::Privada() const { return LinkConfiavel(Manipulador(FFd)); }

namespace {
// The regular file at Caminho opened for reading, or INVALID_HANDLE_VALUE with Erro
// (ELOOP for a reparse point, EISDIR for a folder).
HANDLE AbrirArquivoParaLer(const std::wstring &Caminho, int &Erro) {
  const HANDLE H = CreateFileW(Caminho.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (H == INVALID_HANDLE_VALUE) {
    const DWORD Codigo = GetLastError();
    // A folder opened without backup semantics answers "access denied".
    const DWORD Attr = AtributosDe(Caminho);
    Erro = Attr != INVALID_FILE_ATTRIBUTES && (Attr & FILE_ATTRIBUTE_REPARSE_POINT) ? ELOOP
           : Attr != INVALID_FILE_ATTRIBUTES && (Attr & FILE_ATTRIBUTE_DIRECTORY)   ? EISDIR
                                                                                    : ErroDe(Codigo);
    return INVALID_HANDLE_VALUE;
  }
  DWORD Attr = 0;
  if (!Atributos(H, Attr) || (Attr & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
      GetFileType(H) != FILE_TYPE_DISK) {
    CloseHandle(H);
    Erro = (Attr & FILE_ATTRIBUTE_REPARSE_POINT) ? ELOOP : EISDIR;
    return INVALID_HANDLE_VALUE;
  }
  Erro = 0;
  return H;
}
} // namespace

std::optional<std::string> PastaSegura::Ler(const std::string &Nome, std::size_t Limite) const {
  if (!NomeSimples(Nome))
    Falhar(EINVAL, Nome, "ler");
  int Erro = 0;
  const HANDLE H = AbrirArquivoParaLer(Largo(FCaminho, Nome), Erro);
  if (H == INVALID_HANDLE_VALUE) {
    if (Erro == ENOENT || Erro == ELOOP || Erro == EISDIR)
      return std::nullopt;
    Falhar(Erro, Nome, "ler");
  }
  LARGE_INTEGER Tamanho{};
  if (!GetFileSizeEx(H, &Tamanho) || std::uint64_t(Tamanho.QuadPart) > Limite) {
    CloseHandle(H);
    Falhar(EFBIG, Nome, "ler");
  }
  std::string Bytes;
  char Bloco[65536];
  for (;;) {
    DWORD Lidos = 0;
    if (!ReadFile(H, Bloco, sizeof(Bloco), &Lidos, nullptr)) {
      const int Codigo = UltimoErro();
      CloseHandle(H);
      Falhar(Codigo, Nome, "ler");
    }
    if (Lidos == 0)
      break;
    Bytes.append(Bloco, Lidos);
    if (Bytes.size() > Limite) {
      CloseHandle(H);
      Falhar(EFBIG, Nome, "ler");
    }
  }
  CloseHandle(H);
  return Bytes;
}

int PastaSegura::AbrirParaLer(const std::string &Nome) const {
  if (!NomeSimples(Nome))
    Falhar(EINVAL, Nome, "ler");
  int Erro = 0;
  const HANDLE H = AbrirArquivoParaLer(Largo(FCaminho, Nome), Erro);
  if (H == INVALID_HANDLE_VALUE)
    Falhar(Erro == EISDIR ? EINVAL : Erro, Nome, "ler");
  const int Fd = _open_osfhandle(reinterpret_cast<intptr_t>(H), _O_RDONLY | _O_BINARY);
  if (Fd < 0) {
    CloseHandle(H);
    Falhar(EMFILE, Nome, "ler");
  }
  return Fd;
}

void PastaSegura::Gravar(const std::string &Nome, std::string_view Conteudo, const DonoArquivo &Dono) const {
  ArquivoNovo Arquivo(*this, Nome, Dono);
  Arquivo.Gravar(Conteudo.data(), Conteudo.size());
  Arquivo.Concluir();
}

void PastaSegura::Mover(const std::string &Nome, const PastaSegura &Destino,
                        const std::string &NomeDestino) const {
  if (!NomeSimples(Nome) || !NomeSimples(NomeDestino))
    Falhar(EINVAL, Nome, "mover");
  const PastaSegura::Tipo NoDestino = Destino.TipoDe(NomeDestino);
  if (NoDestino == Tipo::Pasta)
    Destino.Falhar(EISDIR, NomeDestino, "substituir");
  const HANDLE H =
      CreateFileW(Largo(FCaminho, Nome).c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (H == INVALID_HANDLE_VALUE)
    Falhar(UltimoErro(), Nome, "ler");
  if (NoDestino == Tipo::Link)
    Destino.Remover(NomeDestino); // a junction is a folder entry and would block the rename
  if (RenomearPeloManipulador(H, Manipulador(Destino.FFd), Platform::Largo(NomeDestino))) {
    CloseHandle(H);
    return;
  }
  const DWORD Erro = GetLastError();
  CloseHandle(H);
  if (Erro != ERROR_NOT_SAME_DEVICE)
    Destino.Falhar(ErroDe(Erro), NomeDestino, "gravar");
  // Another volume: copied through a new file, then the original removed.
  int Codigo = 0;
  const HANDLE Origem = AbrirArquivoParaLer(Largo(FCaminho, Nome), Codigo);
  if (Origem == INVALID_HANDLE_VALUE)
    Falhar(Codigo, Nome, "ler");
  try {
    ArquivoNovo Copia(Destino, NomeDestino, DonoArquivo{});
    char Bloco[65536];
    for (;;) {
      DWORD Lidos = 0;
      if (!ReadFile(Origem, Bloco, sizeof(Bloco), &Lidos, nullptr))
        Falhar(UltimoErro(), Nome, "ler");
      if (Lidos == 0)
        break;
      Copia.Gravar(Bloco, Lidos);
    }
    Copia.Concluir();
  } catch (...) {
    CloseHandle(Origem);
    throw;
  }
  CloseHandle(Origem);
  Remover(Nome);
}

void PastaSegura::MoverSemSubstituir(const std::string &Nome, const PastaSegura &Destino,
                                     const std::string &NomeDestino) const {
  if (!NomeSimples(Nome) || !NomeSimples(NomeDestino))
    Falhar(EINVAL, Nome, "mover");
  // The entry itself, a folder as well as a file; a reparse point is not followed.
  const HANDLE H = CreateFileW(Largo(FCaminho, Nome).c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (H == INVALID_HANDLE_VALUE)
    Falhar(UltimoErro(), Nome, "ler");
  const bool Movido =
      RenomearPeloManipulador(H, Manipulador(Destino.FFd), Platform::Largo(NomeDestino), false);
  const DWORD Erro = GetLastError();
  CloseHandle(H);
  if (!Movido)
    Destino.Falhar(ErroDe(Erro), NomeDestino, "gravar");
}

// A symbolic link: Windows gives it to administrators and, in developer mode, to
// everyone; elsewhere the creation fails and says so.
void PastaSegura::CriarLink(const std::string &Nome, const std::string &Alvo) const {
  if (!NomeSimples(Nome))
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

// Flushing a whole volume needs administrator rights on Windows; the files written
// without their own flush are left to the system's lazy writer, which reports its
// failures in the system's event log.
void PastaSegura::Sincronizar() const {}

std::uint64_t PastaSegura::EspacoLivre() const {
  ULARGE_INTEGER Livre{};
  if (!GetDiskFreeSpaceExW(Platform::Largo(FCaminho).c_str(), &Livre, nullptr, nullptr))
    Falhar(UltimoErro(), "", "consultar o espaço livre de");
  return Livre.QuadPart;
}

// Files take the permissions their folder passes on: there is no owner to give.
DonoArquivo PastaSegura::DonoDaPasta(std::uint32_t Modo) const {
  DonoArquivo Dono;
  Dono.Modo = Modo;
  return Dono;
}

// One lock per folder, whatever path or handle reaches it: a named mutex after the
// folder's volume and file index, created by the first run and held until its
// PastaSegura goes. A byte-range lock needs a file, which would add an entry to the
// folder; a mutex leaves the folder as it is.
bool PastaSegura::Travar() const {
  BY_HANDLE_FILE_INFORMATION Info{};
  if (!GetFileInformationByHandle(Manipulador(FFd), &Info))
    Falhar(UltimoErro(), "", "travar a pasta");
  {
    std::lock_guard<std::mutex> Guard(TravasLock);
    if (Travas().count(FFd))
      return true;
  }
  wchar_t Nome[96] = {};
  swprintf(Nome, 96, L"KapPasta-%08lx-%08lx%08lx", static_cast<unsigned long>(Info.dwVolumeSerialNumber),
           static_cast<unsigned long>(Info.nFileIndexHigh), static_cast<unsigned long>(Info.nFileIndexLow));
  HANDLE Trava = nullptr;
  // Across sessions where the process may create global objects, else in its own.
  for (const wchar_t *Espaco : {L"Global\\", L"Local\\"}) {
    const std::wstring Completo = std::wstring(Espaco) + Nome;
    Trava = CreateMutexW(nullptr, FALSE, Completo.c_str());
    if (Trava)
      break;
  }
  if (!Trava)
    Falhar(UltimoErro(), "", "travar a pasta");
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(Trava);
    return false;
  }
  std::lock_guard<std::mutex> Guard(TravasLock);
  Travas()[FFd] = Trava;
  return true;
}

ArquivoNovo::ArquivoNovo(const PastaSegura &Pasta, std::string Nome, DonoArquivo Dono, Modo Forma)
    : FCaminhoPasta(Pasta.Caminho()), FNome(std::move(Nome)), FDono(Dono), FModo(Forma) {
  if (!NomeSimples(FNome))
    Falhar(EINVAL, "criar o arquivo");
  HANDLE Copia = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), Manipulador(Pasta.Descritor()), GetCurrentProcess(), &Copia, 0,
                       FALSE, DUPLICATE_SAME_ACCESS))
    Falhar(UltimoErro(), "criar o arquivo");
  FPasta = Inteiro(Copia);
  if (FModo == Modo::Direto) {
    CriarDireto();
    return;
  }
  // A file for its owner alone (a mode without group or other bits: it holds a secret)
  // is made with its own permissions, not those its folder passes on, from its first
  // moment: no name ever shows it to other users.
  PSECURITY_DESCRIPTOR Privado = nullptr;
  if ((FDono.Modo & 0077) == 0 &&
      !ConvertStringSecurityDescriptorToSecurityDescriptorW(
          Platform::Largo(DescritorDoArquivoPrivado()).c_str(), SDDL_REVISION_1, &Privado, nullptr)) {
    const int Erro = UltimoErro();
    CloseHandle(Manipulador(std::exchange(FPasta, -1)));
    Falhar(Erro, "criar o arquivo");
  }
  SECURITY_ATTRIBUTES Seguranca{sizeof(SECURITY_ATTRIBUTES), Privado, FALSE};
  DWORD Ultimo = ERROR_SUCCESS;
  for (int Tentativa = 0; Tentativa < 100; ++Tentativa) {
    FTemporario = NomeTemporario(FNome);
    // CREATE_NEW fails on anything already at the name, a planted link included.
    const HANDLE H = CreateFileW(Largo(FCaminhoPasta, FTemporario).c_str(), GENERIC_WRITE | DELETE, 0,
                                 Privado ? &Seguranca : nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    Ultimo = GetLastError();
    if (H != INVALID_HANDLE_VALUE) {
      LocalFree(Privado);
      FFd = Inteiro(H);
      return;
    }
    if (Ultimo != ERROR_FILE_EXISTS && Ultimo != ERROR_ALREADY_EXISTS)
      break;
  }
  LocalFree(Privado);
  const int Erro = Ultimo == ERROR_FILE_EXISTS ? EEXIST : ErroDe(Ultimo);
  FTemporario.clear();
  CloseHandle(Manipulador(std::exchange(FPasta, -1))); // no destructor runs after a throw here
  Falhar(Erro, "criar o arquivo");
}

// The file at its own name. An entry that an archive names twice: the later one takes
// the place of the first.
void ArquivoNovo::CriarDireto() {
  const std::wstring Caminho = Largo(FCaminhoPasta, FNome);
  HANDLE H = INVALID_HANDLE_VALUE;
  for (int Tentativa = 0; Tentativa < 2 && H == INVALID_HANDLE_VALUE; ++Tentativa) {
    H = CreateFileW(Caminho.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (H == INVALID_HANDLE_VALUE &&
        (GetLastError() != ERROR_FILE_EXISTS || !RemoverEntrada(Caminho, AtributosDe(Caminho))))
      break;
  }
  if (H == INVALID_HANDLE_VALUE) {
    const int Erro = UltimoErro();
    CloseHandle(Manipulador(std::exchange(FPasta, -1)));
    Falhar(Erro, "criar o arquivo");
  }
  FFd = Inteiro(H);
  FTemporario = FNome; // deleted again when the file is not finished
}

ArquivoNovo::~ArquivoNovo() {
  Descartar();
  if (FPasta >= 0)
    CloseHandle(Manipulador(FPasta));
}

// The temporary file is deleted through its own handle, not by its name.
void ArquivoNovo::Descartar() noexcept {
  if (FFd >= 0) {
    FILE_DISPOSITION_INFO Apagar{};
    Apagar.DeleteFile = TRUE;
    if (!SetFileInformationByHandle(Manipulador(FFd), FileDispositionInfo, &Apagar, sizeof(Apagar)) &&
        !FTemporario.empty()) {
      CloseHandle(Manipulador(FFd));
      FFd = -1;
      DeleteFileW(Largo(FCaminhoPasta, FTemporario).c_str());
    }
    if (FFd >= 0)
      CloseHandle(Manipulador(FFd));
    FFd = -1;
  }
  FTemporario.clear();
}

void ArquivoNovo::Falhar(int Codigo, const char *Acao) {
  Descartar();
  throw ErroArquivo(Codigo, std::string("Não foi possível ") + Acao + " \"" + FCaminhoPasta + FNome +
                                "\": " + DescricaoErro(Codigo) + ".");
}

void ArquivoNovo::Gravar(const void *Dados, std::size_t Tamanho) {
  if (FFd < 0)
    Falhar(EBADF, "gravar o arquivo");
  const char *Bytes = static_cast<const char *>(Dados);
  std::size_t Falta = Tamanho;
  while (Falta > 0) {
    const DWORD Pedaco = DWORD(std::min<std::size_t>(Falta, 1u << 30));
    DWORD Escritos = 0;
    if (!WriteFile(Manipulador(FFd), Bytes, Pedaco, &Escritos, nullptr))
      Falhar(UltimoErro(), "gravar o arquivo");
    if (Escritos == 0)
      Falhar(EIO, "gravar o arquivo");
    Bytes += Escritos;
    Falta -= Escritos;
  }
  FGravados += Tamanho;
}

void ArquivoNovo::Concluir(bool NoDisco) {
  if (FFd < 0)
    Falhar(EBADF, "gravar o arquivo");
  if (NoDisco && !FlushFileBuffers(Manipulador(FFd)))
    Falhar(UltimoErro(), "gravar o arquivo");
  if (FModo == Modo::Direto) {
    FTemporario.clear();
    if (!CloseHandle(Manipulador(std::exchange(FFd, -1))))
      Falhar(UltimoErro(), "gravar o arquivo");
    return;
  }
  const DWORD Attr = AtributosDe(Largo(FCaminhoPasta, FNome));
  if (Attr != INVALID_FILE_ATTRIBUTES) {
    if ((Attr & FILE_ATTRIBUTE_DIRECTORY) && !(Attr & FILE_ATTRIBUTE_REPARSE_POINT))
      Falhar(EISDIR, "substituir");
    // A planted link goes first: a junction is a folder entry, which no rename of a
    // file replaces. Should another be planted meanwhile, the rename fails; it never
    // writes through it.
    if (Attr & FILE_ATTRIBUTE_REPARSE_POINT)
      RemoverEntrada(Largo(FCaminhoPasta, FNome), Attr);
    else if (Attr & FILE_ATTRIBUTE_READONLY)
      SetFileAttributesW(Largo(FCaminhoPasta, FNome).c_str(), Attr & ~DWORD(FILE_ATTRIBUTE_READONLY));
  }
  if (!RenomearPeloManipulador(Manipulador(FFd), Manipulador(FPasta), Platform::Largo(FNome)))
    Falhar(UltimoErro(), "gravar o arquivo");
  const HANDLE H = Manipulador(std::exchange(FFd, -1));
  FTemporario.clear();
  if (!CloseHandle(H))
    Falhar(UltimoErro(), "gravar o arquivo");
}

} // namespace Platform
