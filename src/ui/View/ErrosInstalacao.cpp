#include "View/ErrosInstalacao.h"

#include "View/Componentes/ScrollBox.h"
#include "View/Cores.h"
#include "View/PanelErro.h"

#include <QPushButton>
#include <QScrollBar>

TViewErrosInstalacao::TViewErrosInstalacao(QWidget *AOwner, const TErrosInstalacao &Erros)
    : TViewEtapa(AOwner), FErros(Erros) {
  setWindowTitle(QStringLiteral("Falhas ocorridas durante a instalação"));
  SetBorda(Cores::BordaEtapa);
  auto *Corpo = new QWidget(this);
  Corpo->setObjectName(QStringLiteral("PanelCorpo"));
  Corpo->setGeometry(20, 20, 620, 250);
  Button1 = new QPushButton(QStringLiteral("Voltar para tela de conclusão"), Corpo);
  Button1->setGeometry(197, 0, 226, 25);
  connect(Button1, &QPushButton::clicked, this, &TViewErrosInstalacao::Button1Click);

  ScrollErros = new TScrollBox(Corpo);
  ScrollErros->setObjectName(QStringLiteral("ScrollErros"));
  ScrollErros->setGeometry(0, 250 - 212, 620, 212);
  ScrollErros->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ScrollErros->verticalScrollBar()->setTracking(true);
  ScrollErros->setFocusPolicy(Qt::StrongFocus);
  for (int I = 0; I < FErros.size(); ++I)
    ScrollErros->AddControl(GetPanelErro(FErros[I], *this, I), false);
  update();
}

TViewErrosInstalacao::~TViewErrosInstalacao() {
  const QList<QWidget *> Paineis = ScrollErros->Controls();
  for (auto It = Paineis.rbegin(); It != Paineis.rend(); ++It)
    delete *It;
}

void TViewErrosInstalacao::showEvent(QShowEvent *Event) {
  TViewEtapa::showEvent(Event);
  ScrollErros->setFocus(Qt::OtherFocusReason);
}

void TViewErrosInstalacao::Button1Click() { emit ConclusaoSolicitada(); }
