#include "Helper/Espera.h"

#include <QEventLoop>
#include <QTimer>

void AguardarProcessandoEventos(const std::function<bool()> &Pronto) {
  if (Pronto())
    return;
  QEventLoop Laco;
  QTimer Verificacao;
  Verificacao.setInterval(5);
  QObject::connect(&Verificacao, &QTimer::timeout, &Laco, [&] {
    if (Pronto())
      Laco.quit();
  });
  Verificacao.start();
  Laco.exec();
}
