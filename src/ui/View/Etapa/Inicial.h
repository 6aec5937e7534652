// First step: how the database server is to be found, "Automático" or "Avançado".
// A click chooses a card (a second click withdraws the choice). From the keyboard, Tab
// and the arrows move the focus from card to card, shown by a frame, without choosing;
// Space acts as a click and Enter chooses the card and goes on to Próximo.
#pragma once

#include "View/Etapa.h"

class QLabel;
class TLabelClicavel;
class TPainel;

class TViewEtapaInicial : public TViewEtapa {
  Q_OBJECT
public:
  // Modo: the choice the wizard holds from an earlier visit, shown chosen.
  explicit TViewEtapaInicial(QWidget *AOwner = nullptr, TModoInstalacao Modo = TModoInstalacao::miIndefinido);

  TModoInstalacao ModoInstalacao() const { return FModo; }

  bool GetProsseguir() override;
  bool GetCanContinue() override { return FModo != TModoInstalacao::miIndefinido; }
  bool TeclaPressionada(QKeyEvent &Tecla) override;

  void LabelAutomaticoClick();
  void LabelAvancadoClick();

  TPainel *PanelAutomatico = nullptr;
  TPainel *PanelAvancado = nullptr;
  TLabelClicavel *LabelAutomatico = nullptr;
  TLabelClicavel *LabelAvancado = nullptr;
  QWidget *PanelFoco = nullptr;

protected:
  bool eventFilter(QObject *Objeto, QEvent *Evento) override;
  void showEvent(QShowEvent *Event) override;

private:
  TPainel *CriarCartao(const QString &Imagem, const QString &Titulo, const QString &Linha1,
                       const QString &Linha2, int Esquerda, TLabelClicavel *&Label);
  void Marcar(TPainel *Cartao, TLabelClicavel *Label);
  void Desmarcar(TPainel *Cartao, TLabelClicavel *Label);
  bool TeclaNoCartao(TPainel *Cartao, const QKeyEvent &Tecla);
  void Escolher(TPainel *Cartao);

  TModoInstalacao FModo = TModoInstalacao::miIndefinido;
};
