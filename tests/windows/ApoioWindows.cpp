/*
 * Implements the shared Windows test helpers: a private temporary folder removed as a whole tree
 * when its object goes, whole-file writes and reads by wide names, an existence check, a Wine
 * check, the loopback test net, and TCP listeners. Names pass through Largo and Utf8 on their way
 * to and from Win32. Helpers report problems through gtest's ADD_FAILURE and EXPECT rather than by
 * throwing, so a failed constructor leaves an empty path or an invalid socket behind.
 */
#include "ApoioWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace ApoioWindows {

namespace {
// Removes a folder tree by its own means (the code under test is not trusted here):
// links are removed themselves, never followed.
void RemoverArvore(const std::wstring &Caminho) {
  WIN32_FIND_DATAW Dados{};
  const HANDLE Busca = FindFirstFileW((Caminho + L"\\*").c_str(), &Dados);
  if (Busca != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring Nome = Dados.cFileName;
      if (Nome == L"." || Nome == L"..")
        continue;
      const std::wstring Filho = Caminho + L"\\" + Nome;
      const DWORD Attr = Dados.dwFileAttributes;
      // Only real folders are walked into; a junction or folder link is removed as a link by
      // RemoveDirectoryW, so its target is never entered.
      if ((Attr & FILE_ATTRIBUTE_DIRECTORY) && !(Attr & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoverArvore(Filho);
      } else if (Attr & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(Filho.c_str());
      } else {
        // DeleteFileW refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesW(Filho.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(Filho.c_str());
      }
    } while (FindNextFileW(Busca, &Dados));
    FindClose(Busca);
  }
  // The folder itself goes once emptied; failures here are ignored.
  RemoveDirectoryW(Caminho.c_str());
}
} // namespace

TPastaTemporaria::TPastaTemporaria(const std::string &Prefixo) {
  wchar_t Temp[MAX_PATH + 1] = {};
  const DWORD N = GetTempPathW(MAX_PATH + 1, Temp);
  EXPECT_GT(N, 0u);
  std::random_device Aleatorio;
  // CreateDirectoryW fails on an existing name, so a folder already there is never taken over; up
  // to 10 random names are tried.
  for (int Tentativa = 0; Tentativa < 10; ++Tentativa) {
    // GetTempPathW's result ends with a backslash, and so does this one, e.g.
    // "...\Temp\kap-teste-12345\".
    const std::string Caminho = Utf8(Temp) + Prefixo + "-" + std::to_string(Aleatorio()) + "\\";
    if (CreateDirectoryW(Largo(Caminho).c_str(), nullptr)) {
      FCaminho = Caminho;
      return;
    }
  }
  ADD_FAILURE() << "no temporary folder";
}

TPastaTemporaria::~TPastaTemporaria() {
  // An empty path means no folder was made; the trailing backslash is dropped before removal.
  if (!FCaminho.empty())
    RemoverArvore(Largo(FCaminho.substr(0, FCaminho.size() - 1)));
}

bool GravarArquivo(const std::string &Caminho, const std::string &Bytes) {
  const HANDLE H = CreateFileW(Largo(Caminho).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE)
    return false;
  DWORD Escritos = 0;
  // A short write counts as a failure, and so does a failed close.
  const bool Ok =
      WriteFile(H, Bytes.data(), DWORD(Bytes.size()), &Escritos, nullptr) && Escritos == Bytes.size();
  return CloseHandle(H) && Ok;
}

bool LerArquivo(const std::string &Caminho, std::string &Bytes) {
  const HANDLE H = CreateFileW(Largo(Caminho).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE)
    return false;
  Bytes.clear();
  char Bloco[4096];
  DWORD Lidos = 0;
  // Reads 4096-byte blocks until ReadFile returns zero bytes at the end of the file.
  while (ReadFile(H, Bloco, sizeof(Bloco), &Lidos, nullptr) && Lidos > 0)
    Bytes.append(Bloco, Lidos);
  CloseHandle(H);
  return true;
}

bool Existe(const std::string &Caminho) {
  return GetFileAttributesW(Largo(Caminho).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool SobWine() {
  const HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
  return Ntdll && GetProcAddress(Ntdll, "wine_get_version") != nullptr;
}

std::string Rede() {
  const char *Net = std::getenv("KAP_TESTDB_NET");
  // An empty variable is treated as unset.
  return Net && *Net ? Net : "127.0.0";
}

std::uint32_t Endereco(int Final) {
  const std::string Texto = Rede() + "." + std::to_string(Final);
  in_addr A{};
  EXPECT_EQ(inet_pton(AF_INET, Texto.c_str(), &A), 1) << Texto;
  return ntohl(A.s_addr);
}

namespace {
struct TWinsock {
  TWinsock() {
    WSADATA D{};
    WSAStartup(MAKEWORD(2, 2), &D);
  }
  ~TWinsock() { WSACleanup(); }
};
} // namespace

TOuvinte::TOuvinte(int Final, std::uint16_t Porta, TModo Modo) {
  // A function-local static, so Winsock starts with the first listener and is cleaned up at
  // program exit.
  static TWinsock Winsock;
  const SOCKET S = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_port = htons(Porta);
  A.sin_addr.s_addr = htonl(Endereco(Final));
  if (S == INVALID_SOCKET || bind(S, reinterpret_cast<sockaddr *>(&A), sizeof(A)) != 0 ||
      listen(S, Modo == Silencioso ? 0 : 64) != 0) {
    ADD_FAILURE() << "cannot listen on " << Rede() << "." << Final << ":" << Porta << ": "
                  << WSAGetLastError();
    if (S != INVALID_SOCKET)
      closesocket(S);
    return;
  }
  FSocket = S;
  // With Porta 0 the system picks the port; getsockname reads back the one bound.
  int Tamanho = sizeof(A);
  getsockname(S, reinterpret_cast<sockaddr *>(&A), &Tamanho);
  FPorta = ntohs(A.sin_port);
  if (Modo == Silencioso) {
    // This filler connection, never accepted, takes the place in the backlog-0 queue.
    FEnchimento = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connect(FEnchimento, reinterpret_cast<sockaddr *>(&A), sizeof(A)) != 0)
      ADD_FAILURE() << "cannot fill the queue of " << Rede() << "." << Final;
  }
}

TOuvinte::~TOuvinte() {
  // Closes only the sockets that were opened.
  if (FEnchimento != INVALID_SOCKET)
    closesocket(FEnchimento);
  if (FSocket != INVALID_SOCKET)
    closesocket(FSocket);
}

} // namespace ApoioWindows
