// Counts the package copy's progress and passes it on at most once per interval (and
// always at the start and the end of a phase), so that a front end that repaints or
// writes a terminal line for each report costs the copy nothing measurable.
#pragma once

#include "Engine/ProgressoInstalacao.h"

#include <chrono>
#include <functional>

class TRelatorProgresso {
public:
  using TDestino = std::function<void(const TProgressoInstalacao &)>;
  static constexpr std::chrono::milliseconds IntervaloPadrao{100};

  explicit TRelatorProgresso(TDestino Destino = {},
                             std::chrono::steady_clock::duration Intervalo = IntervaloPadrao);

  // A new phase with its total (reported at once).
  void Iniciar(TFaseProgresso Fase, qint64 Total);
  // Quantidade more done, Bytes more downloaded.
  void Avancar(qint64 Quantidade = 1, qint64 Bytes = 0);
  // Back to no figures (reported at once).
  void Encerrar();
  // The download has waited Segundos for the server (reported at once); the next
  // Avancar clears it.
  void Parado(qint64 Segundos);

  const TProgressoInstalacao &Atual() const { return FAtual; }

private:
  void Relatar();

  TDestino FDestino;
  std::chrono::steady_clock::duration FIntervalo;
  std::chrono::steady_clock::time_point FProximo{};
  TProgressoInstalacao FAtual;
};
