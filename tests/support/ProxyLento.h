// A TCP proxy on the loopback test net between the installer and a test server, for a
// link that goes bad: each connection is relayed as it is until it has brought Limite
// bytes from the server, and from then on one byte every Intervalo (the rest held back),
// as a link that trickles. Connections that bring less (a login, a short statement) are
// never slowed. Everything stops and closes when the object goes.
#pragma once

#include "support/Listeners.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class TProxyLento {
public:
  TProxyLento(const QString &Endereco, const QString &Servidor, std::uint16_t PortaServidor,
              std::int64_t Limite, std::chrono::milliseconds Intervalo);
  ~TProxyLento();
  TProxyLento(const TProxyLento &) = delete;
  TProxyLento &operator=(const TProxyLento &) = delete;

  bool Ok() const { return FOuvinte != -1; }
  std::uint16_t Porta() const { return FPorta; }
  // Connections that have started to trickle.
  int Gotejando() const { return FGotejando.load(); }

private:
  void Aceitar();
  void Repassar(TSocketTeste De, TSocketTeste Para, bool DoServidor);
  bool Esperar(std::chrono::milliseconds Tempo) const;

  QString FServidor;
  std::uint16_t FPortaServidor;
  std::int64_t FLimite;
  std::chrono::milliseconds FIntervalo;
  TSocketTeste FOuvinte = -1;
  std::uint16_t FPorta = 0;
  std::atomic<bool> FParar{false};
  std::atomic<int> FGotejando{0};
  std::mutex FLock;
  std::vector<TSocketTeste> FSockets;
  std::vector<std::thread> FThreads;
  std::thread FAceitacao;
};
