// Blocking work of a step (a connection, a server query) run on the worker pool while
// the user-interface thread goes on painting and running its timers, so that the
// window never freezes. The step still behaves as if the work ran on this thread:
// Executar returns its result (or raises its error) only when it is over, and the
// user's input that arrives meanwhile (keys, clicks, the wheel, closing the window) is
// held and handed on, in its order, when the object ends, that is after the whole
// search with its messages.
#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class TEsperaResponsiva : public QObject {
  Q_OBJECT
public:
  TEsperaResponsiva();
  ~TEsperaResponsiva() override;

  template <typename F> auto Executar(F Trabalho) -> decltype(Trabalho()) {
    using R = decltype(Trabalho());
    if constexpr (std::is_void_v<R>) {
      Aguardar([&] { Trabalho(); });
    } else {
      std::optional<R> Resultado;
      Aguardar([&] { Resultado.emplace(Trabalho()); });
      return std::move(*Resultado);
    }
  }

  // True while work runs (the input is being held).
  bool Aguardando() const { return FAguardando; }

protected:
  bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
  void Aguardar(const std::function<void()> &Trabalho);

  struct TRetido {
    QPointer<QObject> Destino;
    std::unique_ptr<QEvent> Evento; // null: a request to close the window
  };
  std::vector<TRetido> FRetidos;
  bool FAguardando = false;
};
