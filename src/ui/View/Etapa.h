// Base of every step view: a borderless form placed in the wizard window's middle
// panel. A step view answers the window's questions through the six virtual
// operations below; what it needs from earlier steps it receives in its constructor,
// and what it asks of the wizard (move on, rewind, a footer button's state, a failure
// to keep) it says with the signals below. It knows neither the window nor the other
// step views.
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

signals:
  // Próximo pressed by the view itself (the run step at its end).
  void AvancoSolicitado();
  // The view leaves its step by going back to Etapa and moving on from there, taking
  // none of its own data (a rewind).
  void RetornoSolicitado(TEtapaInstalacao Etapa);
  // The footer buttons' enabled state, as the view's input allows.
  void ProximoHabilitado(bool Habilitado);
  void AnteriorHabilitado(bool Habilitado);
  void FecharHabilitado(bool Habilitado);
  // Give Próximo the keyboard focus, when it is enabled and shown.
  void FocoProximoSolicitado();
  // A failure of the installation run, for the conclusion to list.
  void FalhaRegistrada(const TerroInstalacao &Erro);
  // At the conclusion: the failure list in its place, and back.
  void ErrosSolicitados();
  void ConclusaoSolicitada();
  // A view that works on its own when shown (GetProcessaAoIniciar) has ended that work.
  void Terminado();

protected:
  bool eventFilter(QObject *Objeto, QEvent *Evento) override;
  void paintEvent(QPaintEvent *Event) override;

private:
  static void ColorirPai(QObject *Sender, const QColor &Cor);

  QPixmap FImagePC;
  QPixmap FImageErro;
  TEtapaInstalacao FEtapa = TEtapaInstalacao::eiInicial;
  QSet<QObject *> FVinculados;
  QColor FBorda;
};
