// One installation failure as a panel of the failure list: the error picture, the
// title in bold, the description and, when there is one, a link to a help article.
#pragma once

#include "Types/Instalador.h"

#include <QWidget>

class QLabel;
class TLabelClicavel;
class TViewEtapa;

class TPanelErro : public QWidget {
  Q_OBJECT
public:
  TPanelErro(const TerroInstalacao &Erro, const QPixmap &Imagem, int Index);

  int Tag() const { return FTag; }
  QLabel *LabelTitulo = nullptr;
  QLabel *LabelDescricao = nullptr;
  TLabelClicavel *LabelAbreChamado = nullptr; // null without an article

  // Opens the article with the system's handler; errors are swallowed.
  void LabelAbreChamadoClick();

protected:
  void resizeEvent(QResizeEvent *Event) override;

private:
  int FTag;
  QWidget *FFundo = nullptr;
};

// The panel of one failure, owned by the caller. View gives the error picture.
TPanelErro *GetPanelErro(const TerroInstalacao &Erro, const TViewEtapa &View, int Index);
