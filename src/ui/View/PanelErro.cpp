#include "View/PanelErro.h"

#include "Helper/Fontes.h"
#include "Platform.h"
#include "View/Componentes/LabelClicavel.h"
#include "View/Componentes/Painel.h"
#include "View/Cores.h"
#include "View/Etapa.h"

#include <QLabel>
#include <algorithm>

TPanelErro::TPanelErro(const TerroInstalacao &Erro, const QPixmap &Imagem, int Index) : FTag(Index) {
  // Outer margins: 10 on the right, 2 below; the panel itself is 80 high.
  setFixedHeight(80 + 2);
  setMinimumWidth(500 + 10);
  setFocusPolicy(Qt::TabFocus);
  auto *Fundo = new TPainel(this, Cores::CinzaClaro);
  Fundo->setGeometry(0, 0, 500, 80);
  FFundo = Fundo;

  auto *Figura = new QLabel(Fundo);
  Figura->setPixmap(Imagem);
  Figura->setAlignment(Qt::AlignCenter);
  Figura->setGeometry(8, 6, 40, 68);

  LabelTitulo = new QLabel(Erro.Titulo, Fundo);
  LabelTitulo->setFont(Fontes::Tahoma(12, true));
  LabelTitulo->setGeometry(60, 8, 548, 16);

  LabelDescricao = new QLabel(Erro.Descricao, Fundo);
  LabelDescricao->setWordWrap(true);
  LabelDescricao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelDescricao->setGeometry(60, 25, 548, 32);

  if (!Erro.LinkArtigo.isEmpty()) {
    LabelAbreChamado = new TLabelClicavel(QStringLiteral("Consulte o artigo"), Fundo);
    LabelAbreChamado->TornarLink();
    LabelAbreChamado->setGeometry(60, 58, 93, 16);
    LabelAbreChamado->setToolTip(Erro.LinkArtigo);
    connect(LabelAbreChamado, &TLabelClicavel::clicked, this, &TPanelErro::LabelAbreChamadoClick);
  }
}

// The texts end inside the grey panel: a description cut at its right edge lost the
// end of its sentence ("consulte o artigo no link abaixo.") in the list. One longer than
// its two lines (a library's folder, registrar and cause; the commands that complete
// Wine) makes the panel taller rather than being cut.
void TPanelErro::resizeEvent(QResizeEvent *Event) {
  QWidget::resizeEvent(Event);
  const int Largura = std::max(0, width() - 10 - 60 - 8);
  const int Descricao = std::max(32, LabelDescricao->heightForWidth(Largura));
  const int Extra = Descricao - 32;
  FFundo->setGeometry(0, 0, width() - 10, 80 + Extra);
  LabelTitulo->setGeometry(60, 8, Largura, 16);
  LabelDescricao->setGeometry(60, 25, Largura, Descricao);
  if (LabelAbreChamado)
    LabelAbreChamado->setGeometry(60, 58 + Extra, 93, 16);
  if (height() != 80 + Extra + 2)
    setFixedHeight(80 + Extra + 2);
}

void TPanelErro::LabelAbreChamadoClick() {
  if (!LabelAbreChamado)
    return;
  try {
    Platform::Get().OpenUrl(LabelAbreChamado->toolTip().toStdString());
  } catch (...) {
  }
}

TPanelErro *GetPanelErro(const TerroInstalacao &Erro, const TViewEtapa &View, int Index) {
  return new TPanelErro(Erro, View.ImageErro(), Index);
}
