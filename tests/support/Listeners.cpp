#include "support/Listeners.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

#ifdef _WIN32
using TTamanho = int;
constexpr int FecharAmbos = SD_BOTH;

TSocketTeste NovoSocket() {
  static const bool Iniciado = [] {
    WSADATA Dados;
    return WSAStartup(MAKEWORD(2, 2), &Dados) == 0;
  }();
  if (!Iniciado)
    return -1;
  const SOCKET S = socket(AF_INET, SOCK_STREAM, 0);
  return S == INVALID_SOCKET ? -1 : TSocketTeste(S);
}
void Fechar(TSocketTeste S) { closesocket(SOCKET(S)); }
std::string UltimoErro() { return "Winsock error " + std::to_string(WSAGetLastError()); }
#else
using TTamanho = socklen_t;
constexpr int FecharAmbos = SHUT_RDWR;

TSocketTeste NovoSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
void Fechar(TSocketTeste S) { close(int(S)); }
std::string UltimoErro() { return std::strerror(errno); }
#endif

// The native handle of a test socket, for the calls of either system.
auto Nativo(TSocketTeste S) {
#ifdef _WIN32
  return SOCKET(S);
#else
  return int(S);
#endif
}

sockaddr_in Endereco(const QString &Texto, std::uint16_t Porta) {
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_port = htons(Porta);
  inet_pton(AF_INET, Texto.toLatin1().constData(), &A.sin_addr);
  return A;
}

void ReusarEndereco(TSocketTeste S) {
  const int Um = 1;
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
  getsockname(Nativo(S), reinterpret_cast<sockaddr *>(&A), &Tamanho);
  return ntohs(A.sin_port);
}

} // namespace

TTestListener::TTestListener(const QString &Texto, std::uint16_t Porta, TModo Modo) {
  FFd = NovoSocket();
  ReusarEndereco(FFd);
  const sockaddr_in A = Endereco(Texto, Porta);
  if (FFd == -1 || !Ligar(FFd, A) || listen(Nativo(FFd), Modo == Silencioso ? 0 : 64) != 0) {
    ADD_FAILURE() << "cannot listen on " << Texto.toStdString() << ":" << Porta << ": " << UltimoErro();
    if (FFd != -1)
      Fechar(FFd);
    FFd = -1;
    return;
  }
  FPorta = PortaLocal(FFd);
  if (Modo == Silencioso) {
    FEnchimento = NovoSocket();
    if (!Conectar(FEnchimento, Endereco(Texto, FPorta)))
      ADD_FAILURE() << "cannot fill the queue of " << Texto.toStdString();
  }
}

TTestListener::~TTestListener() {
  if (FEnchimento != -1)
    Fechar(FEnchimento);
  if (FFd != -1)
    Fechar(FFd);
}

TTestSocket::TTestSocket(const QString &Endereco, bool Escutar, int Fila) : FEndereco(Endereco) {
  FFd = NovoSocket();
  EXPECT_TRUE(Ligar(FFd, ::Endereco(Endereco, 0))) << UltimoErro();
  FPorta = PortaLocal(FFd);
  if (Escutar) {
    EXPECT_EQ(listen(Nativo(FFd), Fila), 0);
  }
}

TTestSocket::~TTestSocket() {
  for (TSocketTeste C : FClientes)
    Fechar(C);
  Fechar(FFd);
}

void TTestSocket::Ocupar() {
  const TSocketTeste C = NovoSocket();
  EXPECT_TRUE(Conectar(C, ::Endereco(FEndereco, std::uint16_t(FPorta)))) << UltimoErro();
  FClientes.push_back(C);
}

TTestServidorMudo::TTestServidorMudo(const QString &Endereco) {
  FSocket = NovoSocket();
  ReusarEndereco(FSocket);
  FOuvindo = FSocket != -1 && Ligar(FSocket, ::Endereco(Endereco, 3306)) && listen(Nativo(FSocket), 1) == 0;
  if (FOuvindo)
    FThread = std::thread([this] {
      const auto Cliente = accept(Nativo(FSocket), nullptr, nullptr);
      FAceito = true;
      while (!FLiberado)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (TSocketTeste(Cliente) != -1)
        Fechar(TSocketTeste(Cliente));
    });
}

TTestServidorMudo::~TTestServidorMudo() {
  FLiberado = true;
  shutdown(Nativo(FSocket), FecharAmbos);
  if (FThread.joinable())
    FThread.join();
  Fechar(FSocket);
}
