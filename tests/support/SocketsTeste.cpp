/*
 * Puts the BSD and Winsock calls behind one IPv4 TCP interface on TSocketTeste, with -1 meaning no
 * socket on both systems. Most wrappers return the call's success as a bool, or its byte count,
 * and leave the error text to UltimoErro.
 */
#include "support/SocketsTeste.h"

#ifndef _WIN32
#include <sys/select.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace SocketsTeste {
namespace {

#ifdef _WIN32
using TTamanho = int;
#else
using TTamanho = socklen_t;
#endif

} // namespace

#ifdef _WIN32
TSocketTeste NovoSocket() {
  // WSAStartup runs once, on the first socket created; if it failed, every later call returns -1.
  static const bool Iniciado = [] {
    WSADATA Dados;
    return WSAStartup(MAKEWORD(2, 2), &Dados) == 0;
  }();
  if (!Iniciado)
    return -1;
  const SOCKET S = socket(AF_INET, SOCK_STREAM, 0);
  // INVALID_SOCKET is mapped to -1 so callers test the same value on both systems.
  return S == INVALID_SOCKET ? -1 : TSocketTeste(S);
}
void Fechar(TSocketTeste S) { closesocket(SOCKET(S)); }
void Encerrar(TSocketTeste S) { shutdown(SOCKET(S), SD_BOTH); }
std::string UltimoErro() { return "Winsock error " + std::to_string(WSAGetLastError()); }
#else
// SOCK_CLOEXEC keeps these sockets out of the programs the tests start.
TSocketTeste NovoSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
void Fechar(TSocketTeste S) { close(int(S)); }
void Encerrar(TSocketTeste S) { shutdown(int(S), SHUT_RDWR); }
std::string UltimoErro() { return std::strerror(errno); }
#endif

sockaddr_in Endereco(const QString &Texto, std::uint16_t Porta) {
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_port = htons(Porta);
  // A text that is not a dotted IPv4 address leaves sin_addr as zeroed above.
  inet_pton(AF_INET, Texto.toLatin1().constData(), &A.sin_addr);
  return A;
}

void ReusarEndereco(TSocketTeste S) {
  const int Um = 1;
  // The cast to const char* matches Winsock's setsockopt signature and is also accepted on POSIX.
  setsockopt(Nativo(S), SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char *>(&Um), sizeof(Um));
}

bool Ligar(TSocketTeste S, const sockaddr_in &A) {
  return bind(Nativo(S), reinterpret_cast<const sockaddr *>(&A), sizeof(A)) == 0;
}

bool Conectar(TSocketTeste S, const sockaddr_in &A) {
  return connect(Nativo(S), reinterpret_cast<const sockaddr *>(&A), sizeof(A)) == 0;
}

std::uint16_t PortaLocal(TSocketTeste S) {
  sockaddr_in A{};
  TTamanho Tamanho = sizeof(A);
  // On failure the zeroed address yields port 0.
  getsockname(Nativo(S), reinterpret_cast<sockaddr *>(&A), &Tamanho);
  return ntohs(A.sin_port);
}

bool Escutar(TSocketTeste S, int Fila) { return listen(Nativo(S), Fila) == 0; }

bool Pronto(TSocketTeste S, int Ms) {
  fd_set Conjunto;
  FD_ZERO(&Conjunto);
  FD_SET(Nativo(S), &Conjunto);
  // Ms is split into seconds and microseconds: 1500 gives {1, 500000}.
  timeval Espera{Ms / 1000, (Ms % 1000) * 1000};
  // POSIX needs the highest descriptor plus one here; Winsock ignores this argument.
  return select(int(Nativo(S)) + 1, &Conjunto, nullptr, nullptr, &Espera) > 0;
}

TSocketTeste Aceitar(TSocketTeste S, int Ms) {
  if (!Pronto(S, Ms))
    return -1;
  const auto Cliente = accept(Nativo(S), nullptr, nullptr);
  // accept fails with -1 on POSIX and INVALID_SOCKET on Windows, and both become -1 as intptr_t.
  return TSocketTeste(Cliente) == TSocketTeste(-1) ? -1 : TSocketTeste(Cliente);
}

int Receber(TSocketTeste S, char *Dados, int Tamanho) { return int(recv(Nativo(S), Dados, Tamanho, 0)); }

int Enviar(TSocketTeste S, const char *Dados, int Tamanho) {
#ifdef _WIN32
  return int(send(Nativo(S), Dados, Tamanho, 0));
#else
  // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE, which
  // would end the test program.
  return int(send(Nativo(S), Dados, std::size_t(Tamanho), MSG_NOSIGNAL));
#endif
}

} // namespace SocketsTeste
