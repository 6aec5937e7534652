// The option of TEspera that holds the user's input during a wait: while a wait given
// this object runs, the keys, clicks, the wheel and the closing of a window are held;
// when this object ends they are handed on, in their order, through the event queue,
// that is after the whole action (a search with its messages) that made it.
//
// Never held: the ways out of a window declared with SaidaSempreAtendida (its close
// box, its close button, Escape in it), so that a user can leave during any wait, and
// the input of a window that the wait itself opens (a question it asks).
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QWidget;

class TEntradaRetida : public QObject {
  Q_OBJECT
public:
  TEntradaRetida() = default;
  ~TEntradaRetida() override;

  // True while a wait holds the input.
  bool Retendo() const { return FRetendo; }

  // Called by TEspera around a wait: the input is held from Iniciar to Terminar.
  void Iniciar();
  void Terminar();

  // Janela's close box, Fechar's clicks and Escape pressed in Janela reach them during
  // every wait, for as long as Janela lives.
  static void SaidaSempreAtendida(QWidget *Janela, QWidget *Fechar);

protected:
  bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
  bool Atendida(QObject *Objeto, QEvent *Evento) const;

  struct TRetido {
    QPointer<QObject> Destino;
    std::unique_ptr<QEvent> Evento; // null: a request to close the window
  };
  std::vector<TRetido> FRetidos;
  bool FRetendo = false;
  QPointer<QWidget> FModalAoIniciar; // the modal window already open when the wait began
};
