// TCP listeners on loopback addresses for the tests of the server search: one that
// accepts connections, and a silent one whose accept queue is full, so that further
// connection attempts get no answer at all (like a host that drops them) and end by
// time-out.
#pragma once

#include <QString>
#include <cstdint>

class TTestListener {
public:
  enum TModo { Aceita, Silencioso };
  // Port 0 picks a free one. Fails the test when the address cannot be bound.
  TTestListener(const QString &Endereco, std::uint16_t Porta, TModo Modo);
  ~TTestListener();
  TTestListener(const TTestListener &) = delete;
  TTestListener &operator=(const TTestListener &) = delete;

  std::uint16_t Porta() const { return FPorta; }
  bool Ok() const { return FFd >= 0; }

private:
  int FFd = -1;
  int FEnchimento = -1; // the connection that fills a silent listener's queue
  std::uint16_t FPorta = 0;
};
