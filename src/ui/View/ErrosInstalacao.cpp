/*
 * Builds the failure view. A body panel holds the return button at the top and the list below it.
 * The list's rows come from a TModeloErros over the failures and are painted by a TDelegadoErro
 * with the view's error picture. The button asks the wizard to show the conclusion again.
 */
#include "View/ErrosInstalacao.h"

#include "View/Componentes/DelegadoErro.h"
#include "View/Componentes/ListaErros.h"
#include "View/Componentes/ModeloErros.h"
#include "View/Cores.h"

#include <QPushButton>
#include <QScrollBar>

TViewErrosInstalacao::TViewErrosInstalacao(QWidget *AOwner, const TErrosInstalacao &Erros)
    : TViewEtapa(AOwner) {
  setWindowTitle(QStringLiteral("Falhas ocorridas durante a instalação"));
  SetBorda(Cores::BordaEtapa);
  auto *Corpo = new QWidget(this);
  Corpo->setObjectName(QStringLiteral("PanelCorpo"));
  Corpo->setGeometry(20, 20, 620, 250);
  Button1 = new QPushButton(QStringLiteral("Voltar para tela de conclusão"), Corpo);
  Button1->setGeometry(197, 0, 226, 25);
  connect(Button1, &QPushButton::clicked, this, &TViewErrosInstalacao::Button1Click);

  ScrollErros = new TListaErros(Corpo);
  ScrollErros->setObjectName(QStringLiteral("ScrollErros"));
  // The list starts at 250 - 212 = 38, filling the body's lower 212 pixels below the 25-pixel
  // button.
  ScrollErros->setGeometry(0, 250 - 212, 620, 212);
  ScrollErros->verticalScrollBar()->setTracking(true);
  // The model belongs to the view and the delegate to the list, so each is deleted with its
  // parent.
  Modelo = new TModeloErros(Erros, this);
  ScrollErros->setItemDelegate(new TDelegadoErro(ImageErro(), ScrollErros));
  ScrollErros->setModel(Modelo);
}

void TViewErrosInstalacao::showEvent(QShowEvent *Event) {
  TViewEtapa::showEvent(Event);
  // The focus goes to the list on every show, so the keyboard scrolls it at once.
  ScrollErros->setFocus(Qt::OtherFocusReason);
}

void TViewErrosInstalacao::Button1Click() { emit ConclusaoSolicitada(); }
