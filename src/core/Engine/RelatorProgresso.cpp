#include "Engine/RelatorProgresso.h"

TRelatorProgresso::TRelatorProgresso(TDestino Destino, std::chrono::steady_clock::duration Intervalo)
    : FDestino(std::move(Destino)), FIntervalo(Intervalo) {}

void TRelatorProgresso::Iniciar(TFaseProgresso Fase, qint64 Total) {
  FAtual = TProgressoInstalacao{Fase, 0, Total, 0};
  Relatar();
}

void TRelatorProgresso::Avancar(qint64 Quantidade, qint64 Bytes) {
  FAtual.Feito += Quantidade;
  FAtual.Bytes += Bytes;
  if (!FDestino)
    return;
  // The last item of a phase always shows, so a front end never stops one short.
  if (FAtual.Feito >= FAtual.Total || std::chrono::steady_clock::now() >= FProximo)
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
