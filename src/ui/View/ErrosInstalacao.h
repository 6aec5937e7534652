// The failures of the installation run, one panel each, in place of the conclusion.
#pragma once

#include "Types/Instalador.h"
#include "View/Etapa.h"

class QPushButton;
class TScrollBox;

class TViewErrosInstalacao : public TViewEtapa {
  Q_OBJECT
public:
  TViewErrosInstalacao(QWidget *AOwner, const TErrosInstalacao &Erros);
  ~TViewErrosInstalacao() override;

  void Button1Click();

  QPushButton *Button1 = nullptr;
  TScrollBox *ScrollErros = nullptr;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  TErrosInstalacao FErros;
};
