// Non-blocking TCP connection attempts watched with epoll, each abandoned after the
// time-out: the work of the connect sweep, and of the raw sweep for the addresses that
// answered its SYNs.
#pragma once

#include "Manipulador.h"
#include "Platform.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

namespace Platform {

class TConexoes {
public:
  using TClock = std::chrono::steady_clock;
  // Epoll events whose data is below this value belong to the attempts.
  static constexpr std::uint64_t DadosProprios = std::uint64_t(1) << 63;

  TConexoes(const TSweepOptions &Opcoes, const TSweepResult &AoTerminar, int Epoll);
  ~TConexoes(); // abandons what is in flight, without a result
  TConexoes(const TConexoes &) = delete;
  TConexoes &operator=(const TConexoes &) = delete;

  bool Livre() const { return !FLivres.empty(); }
  std::size_t EmVoo() const { return FSlots.size() - FLivres.size(); }
  // Starts the attempt for Index (address Numero), or reports it at once when the
  // connection ends or fails immediately. False, with nothing reported, when it could
  // not start for lack of resources and should be retried once others have ended.
  bool Iniciar(std::uint64_t Index, std::uint32_t Numero);
  // An epoll event of one of the attempts.
  void Evento(std::uint64_t Dados);
  // Ends the attempts whose time-out has passed.
  void Expirar();
  // Milliseconds until the next time-out (at most Teto).
  int EsperaMs(int Teto) const;

private:
  struct TSlot {
    TDescritor Fd;
    std::uint64_t Index = 0;
    std::uint32_t Geracao = 0;
  };
  struct TPrazo {
    std::uint32_t Slot;
    std::uint32_t Geracao;
    TClock::time_point Limite;
  };

  bool Adiar(std::uint64_t Index, int Erro);
  void Terminar(std::uint32_t Indice, bool Aceitou);
  static void Fechar(TSlot &S, bool Aceitou);

  const TSweepOptions &FOpcoes;
  const TSweepResult &FAoTerminar;
  int FEpoll;
  std::vector<TSlot> FSlots;
  std::vector<std::uint32_t> FLivres;
  std::deque<TPrazo> FPrazos;
};

} // namespace Platform
