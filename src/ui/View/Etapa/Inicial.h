// First step: how the database server is to be found, "Automático" or "Avançado".
#pragma once

#include "View/Etapa.h"

class QLabel;
class TLabelClicavel;
class TPainel;

class TViewEtapaInicial : public TViewEtapa {
  Q_OBJECT
public:
  explicit TViewEtapaInicial(QWidget *AOwner = nullptr);

  TModoInstalacao ModoInstalacao() const { return FModo; }

  bool GetProsseguir() override;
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

  TModoInstalacao FModo = TModoInstalacao::miIndefinido;
  bool FTratarSaidaFoco = true;
};
