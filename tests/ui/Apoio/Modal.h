// Answers the next modal window (a dialog opened with exec) from the event loop, so
// that a test never blocks on it. The answer runs once, with the modal widget.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class TRespostaModal {
public:
  explicit TRespostaModal(std::function<void(QWidget *)> Resposta);
  ~TRespostaModal();
  bool Respondida() const;

private:
  struct TEstado;
  std::shared_ptr<TEstado> FEstado;
};

// Waits (processing events) until Condicao holds; false after the time limit.
bool Aguardar(const std::function<bool()> &Condicao, int LimiteMs = 20000);
