#include "support/Listeners.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {
sockaddr_in Endereco(const QString &Texto, std::uint16_t Porta) {
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_port = htons(Porta);
  inet_pton(AF_INET, Texto.toLatin1().constData(), &A.sin_addr);
  return A;
}
} // namespace

TTestListener::TTestListener(const QString &Texto, std::uint16_t Porta, TModo Modo) {
  FFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int Um = 1;
  setsockopt(FFd, SOL_SOCKET, SO_REUSEADDR, &Um, sizeof(Um));
  sockaddr_in A = Endereco(Texto, Porta);
  if (bind(FFd, reinterpret_cast<sockaddr *>(&A), sizeof(A)) != 0 ||
      listen(FFd, Modo == Silencioso ? 0 : 64) != 0) {
    ADD_FAILURE() << "cannot listen on " << Texto.toStdString() << ":" << Porta << ": " << strerror(errno);
    close(FFd);
    FFd = -1;
    return;
  }
  socklen_t Tamanho = sizeof(A);
  getsockname(FFd, reinterpret_cast<sockaddr *>(&A), &Tamanho);
  FPorta = ntohs(A.sin_port);
  if (Modo == Silencioso) {
    FEnchimento = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(FEnchimento, reinterpret_cast<sockaddr *>(&A), sizeof(A)) != 0)
      ADD_FAILURE() << "cannot fill the queue of " << Texto.toStdString();
  }
}

TTestListener::~TTestListener() {
  if (FEnchimento >= 0)
    close(FEnchimento);
  if (FFd >= 0)
    close(FFd);
}

TTestSocket::TTestSocket(const QString &Endereco, bool Escutar, int Fila) : FEndereco(Endereco) {
  FFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in A = ::Endereco(Endereco, 0);
  EXPECT_EQ(bind(FFd, reinterpret_cast<sockaddr *>(&A), sizeof A), 0);
  socklen_t N = sizeof A;
  getsockname(FFd, reinterpret_cast<sockaddr *>(&A), &N);
  FPorta = ntohs(A.sin_port);
  if (Escutar) {
    EXPECT_EQ(listen(FFd, Fila), 0);
  }
}

TTestSocket::~TTestSocket() {
  for (int C : FClientes)
    close(C);
  close(FFd);
}

void TTestSocket::Ocupar() {
  const int C = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in A = ::Endereco(FEndereco, std::uint16_t(FPorta));
  EXPECT_EQ(connect(C, reinterpret_cast<sockaddr *>(&A), sizeof A), 0);
  FClientes.push_back(C);
}

TTestServidorMudo::TTestServidorMudo(const QString &Endereco) {
  FSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int Sim = 1;
  setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &Sim, sizeof(Sim));
  sockaddr_in A = ::Endereco(Endereco, 3306);
  FOuvindo = bind(FSocket, reinterpret_cast<sockaddr *>(&A), sizeof(A)) == 0 && listen(FSocket, 1) == 0;
  if (FOuvindo)
    FThread = std::thread([this] {
      const int Cliente = accept(FSocket, nullptr, nullptr);
      FAceito = true;
      while (!FLiberado)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (Cliente >= 0)
        close(Cliente);
    });
}

TTestServidorMudo::~TTestServidorMudo() {
  FLiberado = true;
  shutdown(FSocket, SHUT_RDWR);
  if (FThread.joinable())
    FThread.join();
  close(FSocket);
}
