#include "support/Listeners.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
