/*
 * Polls every 10 ms, through a timer kept in shared state, for a visible modal widget and hands
 * the first one found to the answer exactly once. Aguardar polls a condition in the same way while
 * QTest processes events.
 */
#include "ui/Apoio/Modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

struct TRespostaModal::TEstado {
  std::function<void(QWidget *)> Resposta;
  QTimer Timer;
  bool Respondida = false;
};

TRespostaModal::TRespostaModal(std::function<void(QWidget *)> Resposta)
    : FEstado(std::make_shared<TEstado>()) {
  FEstado->Resposta = std::move(Resposta);
  FEstado->Timer.setInterval(10);
  // The callback holds only a weak pointer, so once the object is destroyed and its state freed, a
  // pending timeout finds nothing and returns.
  std::weak_ptr<TEstado> Fraco = FEstado;
  QObject::connect(&FEstado->Timer, &QTimer::timeout, [Fraco] {
    auto Estado = Fraco.lock();
    if (!Estado || Estado->Respondida)
      return;
    QWidget *Modal = QApplication::activeModalWidget();
    if (!Modal || !Modal->isVisible())
      return;
    Estado->Respondida = true;
    Estado->Timer.stop();
    Estado->Resposta(Modal);
  });
  FEstado->Timer.start();
}

TRespostaModal::~TRespostaModal() { FEstado->Timer.stop(); }

bool TRespostaModal::Respondida() const { return FEstado->Respondida; }

bool Aguardar(const std::function<bool()> &Condicao, int LimiteMs) {
  QDeadlineTimer Limite(LimiteMs);
  while (!Condicao()) {
    if (Limite.hasExpired())
      return false;
    QTest::qWait(10);
  }
  return true;
}
