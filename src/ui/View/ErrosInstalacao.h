// The failures of the installation run, one panel each, in place of the conclusion. The
// panels are rows of a list drawn on demand: a run that failed a hundred thousand times
// opens its list as fast as one that failed once.
#pragma once

#include "Types/Instalador.h"
#include "View/Etapa.h"

class QPushButton;
class TListaErros;
class TModeloErros;

class TViewErrosInstalacao : public TViewEtapa {
  Q_OBJECT
public:
  TViewErrosInstalacao(QWidget *AOwner, const TErrosInstalacao &Erros);

  void Button1Click();

  QPushButton *Button1 = nullptr;
  TListaErros *ScrollErros = nullptr;
  TModeloErros *Modelo = nullptr;

protected:
  void showEvent(QShowEvent *Event) override;
};
