// Base of every step view: a borderless form placed in the wizard window's middle
// panel. A step view answers the window's questions through the six virtual
// operations below and reads or changes the window's public state directly.
#pragma once

#include "Types/Instalador.h"

#include <QColor>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <functional>

class QKeyEvent;

// A callback bound to an object, taking the sender. Empty means unassigned.
using TNotifyEvent = std::function<void(QObject *Sender)>;

class TViewEtapa : public QWidget {
  Q_OBJECT
public:
  explicit TViewEtapa(QWidget *AOwner = nullptr);
  ~TViewEtapa() override;

  // The step protocol.
  virtual TNotifyEvent GetPassoAnterior() { return {}; }
  virtual bool GetProcessaAoIniciar() { return false; }
  virtual bool GetProsseguir() { return true; }
  virtual TNotifyEvent GetProximoPasso() { return {}; }
  virtual TNotifyEvent GetEncerrar() { return {}; }
  // The question that closing the wizard asks while this view is shown; empty for the
  // plain "Quer realmente finalizar o assistente?". DefaultYes: Yes is the default.
  virtual QString GetPerguntaEncerrar(bool &DefaultYes) {
    DefaultYes = true;
    return {};
  }
  virtual bool GetCanContinue() { return false; }

  const TNotifyEvent &OnTerminate() const { return FOnTerminate; }
  void SetOnTerminate(TNotifyEvent Value) { FOnTerminate = std::move(Value); }

  // Pictures the server tiles and the failure panels copy.
  const QPixmap &ImagePC() const { return FImagePC; }
  const QPixmap &ImageErro() const { return FImageErro; }

  // The step the window created this view for.
  TEtapaInstalacao Etapa() const { return FEtapa; }
  void SetEtapa(TEtapaInstalacao Value) { FEtapa = Value; }

  // The window is being destroyed while this view is shown: stop background work.
  virtual void Interromper() {}

  // Keys pressed anywhere in the view, seen before its controls; true consumes the key.
  virtual bool TeclaPressionada(QKeyEvent &Tecla);

  // Shared mouse handlers: each colours the parent control of the sender.
  void MouseEnter(QObject *Sender);
  void MouseExit(QObject *Sender);
  void MouseDown(QObject *Sender);
  void MouseUp(QObject *Sender);
  // Binds (or unbinds) a control's mouse enter, leave, press and release to them.
  void VincularEventosMouse(QWidget *Controle);
  void DesvincularEventosMouse(QWidget *Controle);
  bool EventosMouseVinculados(QWidget *Controle) const { return FVinculados.contains(Controle); }

  // Draws a thin frame around the whole view.
  void SetBorda(const QColor &Cor);

protected:
  bool eventFilter(QObject *Objeto, QEvent *Evento) override;
  void paintEvent(QPaintEvent *Event) override;

private:
  static void ColorirPai(QObject *Sender, const QColor &Cor);

  TNotifyEvent FOnTerminate;
  QPixmap FImagePC;
  QPixmap FImageErro;
  TEtapaInstalacao FEtapa = TEtapaInstalacao::eiInicial;
  QSet<QObject *> FVinculados;
  QColor FBorda;
};
