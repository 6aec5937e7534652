#include "Engine/PontoDeTeste.h"

#include "Interrupcao.h"

#include <QFile>
#include <QThread>
#include <QtGlobal>
#include <algorithm>
#include <atomic>

namespace {

struct TPausa {
  QByteArray Nome;
  int Vez = 1;
  QString Aviso;
};

const TPausa &Pausa() {
  static const TPausa P = [] {
    TPausa Lida;
    const QByteArray Valor = qgetenv("KAP_TESTE_PAUSA");
    const qsizetype DoisPontos = Valor.indexOf(':');
    Lida.Nome = DoisPontos < 0 ? Valor : Valor.left(DoisPontos);
    Lida.Vez = DoisPontos < 0 ? 1 : std::max(1, Valor.mid(DoisPontos + 1).toInt());
    Lida.Aviso = qEnvironmentVariable("KAP_TESTE_PAUSA_AVISO");
    return Lida;
  }();
  return P;
}

std::atomic<int> Vistas{0};

} // namespace

void PontoDeTeste(const char *Nome) {
  const TPausa &P = Pausa();
  if (P.Nome.isEmpty() || P.Nome != Nome || Vistas.fetch_add(1) + 1 != P.Vez)
    return;
  if (!P.Aviso.isEmpty()) {
    QFile Aviso(P.Aviso);
    if (Aviso.open(QIODevice::WriteOnly))
      Aviso.write(Nome);
  }
  // A stop request (a signal) lets the run go on from here, as it would have had the
  // request come at this very moment.
  while (!Platform::Interrupcao::Cancelamento().IsCancelled())
    QThread::msleep(50);
}
