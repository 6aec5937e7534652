/*
 * Relays TCP connections from a listener on a free port to a fixed server: one accept thread
 * starts two relay threads per connection, one for each direction. The threads share FParar and
 * the FGotejando counter, and, under FLock, the socket and thread lists. Destruction stops the
 * accept thread first, so nothing is added while the relays are shut down, joined and their
 * sockets closed.
 */
#include "support/ProxyLento.h"

#include "support/SocketsTeste.h"

#include <gtest/gtest.h>

using namespace SocketsTeste;

TProxyLento::TProxyLento(const QString &Endereco, const QString &Servidor, std::uint16_t PortaServidor,
                         std::int64_t Limite, std::chrono::milliseconds Intervalo)
    : FServidor(Servidor), FPortaServidor(PortaServidor), FLimite(Limite), FIntervalo(Intervalo) {
  FOuvinte = NovoSocket();
  if (FOuvinte == -1 || !Ligar(FOuvinte, SocketsTeste::Endereco(Endereco, 0)) || !Escutar(FOuvinte, 16)) {
    ADD_FAILURE() << "cannot listen on " << Endereco.toStdString() << ": " << UltimoErro();
    if (FOuvinte != -1)
      Fechar(FOuvinte);
    FOuvinte = -1;
    return;
  }
  FPorta = PortaLocal(FOuvinte);
  FAceitacao = std::thread([this] { Aceitar(); });
}

TProxyLento::~TProxyLento() {
  FParar = true;
  if (FAceitacao.joinable())
    FAceitacao.join();
  {
    // Shutting each socket down makes pending sends and receives end, so every relay thread can be
    // joined.
    const std::lock_guard<std::mutex> Guard(FLock);
    for (const TSocketTeste S : FSockets)
      Encerrar(S);
  }
  for (std::thread &T : FThreads)
    T.join();
  // Sockets are closed only after every relay has been joined, so no thread is left using a closed
  // handle.
  for (const TSocketTeste S : FSockets)
    Fechar(S);
  if (FOuvinte != -1)
    Fechar(FOuvinte);
}

bool TProxyLento::Esperar(std::chrono::milliseconds Tempo) const {
  // Sleeps in 20 ms steps so a trickling relay notices FParar within about that time; false means
  // the proxy is stopping.
  for (auto Fim = std::chrono::steady_clock::now() + Tempo; std::chrono::steady_clock::now() < Fim;) {
    if (FParar)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return !FParar;
}

void TProxyLento::Aceitar() {
  while (!FParar) {
    // The 100 ms wait lets the loop check FParar between connections.
    const TSocketTeste Cliente = SocketsTeste::Aceitar(FOuvinte, 100);
    if (Cliente == -1)
      continue;
    const TSocketTeste Servidor = NovoSocket();
    // When the server connection fails, the client is closed at once and nothing is relayed.
    if (Servidor == -1 || !Conectar(Servidor, SocketsTeste::Endereco(FServidor, FPortaServidor))) {
      Fechar(Cliente);
      if (Servidor != -1)
        Fechar(Servidor);
      continue;
    }
    const std::lock_guard<std::mutex> Guard(FLock);
    FSockets.push_back(Cliente);
    FSockets.push_back(Servidor);
    FThreads.emplace_back([this, Cliente, Servidor] { Repassar(Cliente, Servidor, false); });
    // Only the server-to-client direction passes DoServidor true, so only that one can slow down.
    FThreads.emplace_back([this, Cliente, Servidor] { Repassar(Servidor, Cliente, true); });
  }
}

// One direction of a connection. From the server, past the limit, what arrives is sent
// on a byte at a time.
void TProxyLento::Repassar(TSocketTeste De, TSocketTeste Para, bool DoServidor) {
  std::int64_t Repassados = 0;
  bool Gotejando = false;
  char Bloco[65536];
  while (!FParar) {
    if (!Pronto(De, 100))
      continue;
    const int N = Receber(De, Bloco, sizeof(Bloco));
    // 0 is the peer's orderly end and negative a failure; either ends this direction, and the
    // shutdown of Para below passes that on.
    if (N <= 0)
      break;
    int Enviados = 0;
    while (Enviados < N && !FParar) {
      // The limit is checked only before each send, so a block already under way goes whole: with
      // Limite 1000 and 600-byte blocks, two blocks pass (1200 bytes) and the third trickles.
      if (!Gotejando && DoServidor && Repassados >= FLimite) {
        Gotejando = true;
        ++FGotejando;
      }
      const int Vez = Gotejando ? 1 : N - Enviados;
      const int Feito = Enviar(Para, Bloco + Enviados, Vez);
      if (Feito <= 0) {
        // Shutting the source down makes the opposite relay, which sends to it, end as well.
        Encerrar(De);
        return;
      }
      Enviados += Feito;
      Repassados += Feito;
      if (Gotejando && !Esperar(FIntervalo))
        return;
    }
  }
  Encerrar(Para);
}
