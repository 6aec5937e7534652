// TCP sockets of the tests on loopback addresses of their own test network, the only
// place the tests hold sockets themselves:
// - TTestListener for the server search: one that accepts connections, and a silent
//   one whose accept queue is full, so that further connection attempts get no answer
//   at all (like a host that drops them) and end by time-out;
// - TTestSocket for the connection errors: a bound socket, listening or not, whose
//   accept queue a test can fill;
// - TTestServidorMudo: accepts one connection on port 3306 and never greets it.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// A socket of either system (a descriptor, or a Winsock SOCKET); -1 when there is none.
using TSocketTeste = std::intptr_t;

class TTestListener {
public:
  enum TModo { Aceita, Silencioso };
  // Port 0 picks a free one. Fails the test when the address cannot be bound.
  TTestListener(const QString &Endereco, std::uint16_t Porta, TModo Modo);
  ~TTestListener();
  TTestListener(const TTestListener &) = delete;
  TTestListener &operator=(const TTestListener &) = delete;

  std::uint16_t Porta() const { return FPorta; }
  bool Ok() const { return FFd != -1; }

private:
  TSocketTeste FFd = -1;
  TSocketTeste FEnchimento = -1; // the connection that fills a silent listener's queue
  std::uint16_t FPorta = 0;
};

class TTestSocket {
public:
  // Bound to Endereco on a free port; listening with a queue of Fila when Escutar.
  TTestSocket(const QString &Endereco, bool Escutar, int Fila = 16);
  ~TTestSocket();
  TTestSocket(const TTestSocket &) = delete;
  TTestSocket &operator=(const TTestSocket &) = delete;
  int Porta() const { return FPorta; }
  // Connects a client to this socket and keeps it open (fills the accept queue).
  void Ocupar();

private:
  QString FEndereco;
  TSocketTeste FFd = -1;
  int FPorta = 0;
  std::vector<TSocketTeste> FClientes;
};

// Accepts one connection on Endereco:3306 and stays silent until Liberar (or its end):
// the client waits for a handshake that comes only as the socket closes.
class TTestServidorMudo {
public:
  explicit TTestServidorMudo(const QString &Endereco);
  ~TTestServidorMudo();
  TTestServidorMudo(const TTestServidorMudo &) = delete;
  TTestServidorMudo &operator=(const TTestServidorMudo &) = delete;
  bool Ouvindo() const { return FOuvindo; }
  bool Aceito() const { return FAceito; }
  void Liberar() { FLiberado = true; }

private:
  TSocketTeste FSocket = -1;
  bool FOuvindo = false;
  std::atomic<bool> FAceito{false};
  std::atomic<bool> FLiberado{false};
  std::thread FThread;
};
