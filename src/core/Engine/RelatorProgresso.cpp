#include "Engine/RelatorProgresso.h"

#include <utility>

TRelatorProgresso::TRelatorProgresso(TDestino Destino, std::chrono::steady_clock::duration Intervalo)
    : FDestino(std::move(Destino)), FIntervalo(Intervalo) {}

void TRelatorProgresso::Iniciar(TFaseProgresso Fase, qint64 Total) {
  FAtual = TProgressoInstalacao{Fase, 0, Total, 0, 0};
  Relatar();
}

void TRelatorProgresso::Avancar(qint64 Quantidade, qint64 Bytes) {
  FAtual.Feito += Quantidade;
  FAtual.Bytes += Bytes;
  const bool EstavaParado = std::exchange(FAtual.Parado, 0) != 0;
  if (!FDestino)
    return;
  // The last item of a phase always shows, so a front end never stops one short; the
  // end of a wait shows at once too.
  if (EstavaParado || FAtual.Feito >= FAtual.Total || std::chrono::steady_clock::now() >= FProximo)
    Relatar();
}

void TRelatorProgresso::Parado(qint64 Segundos) {
  if (FAtual.Fase == TFaseProgresso::Nenhuma || FAtual.Parado == Segundos)
    return;
  FAtual.Parado = Segundos;
  Relatar();
}

void TRelatorProgresso::Encerrar() {
  if (FAtual.Fase == TFaseProgresso::Nenhuma)
    return;
  FAtual = TProgressoInstalacao{};
  Relatar();
}

void TRelatorProgresso::Relatar() {
  if (!FDestino)
    return;
  FProximo = std::chrono::steady_clock::now() + FIntervalo;
  FDestino(FAtual);
}
