/*
 * Sets up loopback sockets for the tests: listeners that accept or stay silent, bound sockets
 * whose accept queue a test can fill, and a server that accepts one connection on a thread and
 * holds it unanswered. Each object owns its sockets and closes them when destroyed.
 */
#include "support/Listeners.h"

#include <gtest/gtest.h>

#include "support/SocketsTeste.h"

#include <chrono>

using namespace SocketsTeste;

TTestListener::TTestListener(const QString &Texto, std::uint16_t Porta, TModo Modo) {
  FFd = NovoSocket();
  ReusarEndereco(FFd);
  const sockaddr_in A = Endereco(Texto, Porta);
  // A silent listener gets a backlog of 0, so the single connection made just below is enough to
  // fill its queue.
  if (FFd == -1 || !Ligar(FFd, A) || !Escutar(FFd, Modo == Silencioso ? 0 : 64)) {
    ADD_FAILURE() << "cannot listen on " << Texto.toStdString() << ":" << Porta << ": " << UltimoErro();
    if (FFd != -1)
      Fechar(FFd);
    FFd = -1;
    return;
  }
  // Reads the port back, since Porta 0 lets the system choose one.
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
    EXPECT_TRUE(SocketsTeste::Escutar(FFd, Fila));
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
  FOuvindo = FSocket != -1 && Ligar(FSocket, ::Endereco(Endereco, 3306)) && Escutar(FSocket, 1);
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
  // Shutting the listening socket down lets a thread still blocked in accept return, so the join
  // below can finish.
  Encerrar(FSocket);
  if (FThread.joinable())
    FThread.join();
  Fechar(FSocket);
}
