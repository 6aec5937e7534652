/*
 * Builds the second step: the chosen server is shown in a scroll box through the servers frame
 * factory, above a two-item radio group whose button ids are the item indexes 0 and 1.
 * FTipoUsuario follows the group through idClicked. showEvent copies the checked id into it,
 * because checking a button in code sends no click.
 */
#include "View/Etapa/SelTipoUsuario.h"

#include "Helper/Fontes.h"
#include "Helper/Servidores.h"
#include "View/Componentes/ScrollBox.h"
#include "View/Cores.h"
#include "View/Frame/ServidoresFactory.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {
constexpr int Margem = 20;
// 660 - 2 × 20 = 620 px wide.
constexpr int Largura = 660 - 2 * Margem;
} // namespace

TViewEtapaSelTipoUsuario::TViewEtapaSelTipoUsuario(QWidget *AOwner, const TServidor &Servidor,
                                                   qint32 TipoUsuario)
    : TViewEtapa(AOwner), FServidor(Servidor) {
  setWindowTitle(QStringLiteral("Passo 2 de 6 - Selecione o Tipo de Usuário"));
  SetBorda(Cores::BordaEtapa);

  LabelServidor = new QLabel(QStringLiteral("Servidor selecionado:"), this);
  LabelServidor->setObjectName(QStringLiteral("LabelServidor"));
  LabelServidor->setGeometry(Margem, Margem, Largura, 15);

  ScrollServidor = new TScrollBox(this);
  ScrollServidor->setObjectName(QStringLiteral("ScrollServidor"));
  ScrollServidor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollServidor->setGeometry(Margem, Margem + 15 + 2, Largura, 91);

  rgTipoUsuario = new QGroupBox(QStringLiteral("Selecione o tipo de usuário:"), this);
  rgTipoUsuario->setObjectName(QStringLiteral("rgTipoUsuario"));
  rgTipoUsuario->setFont(Fontes::Arial(13));
  rgTipoUsuario->setStyleSheet(
      QStringLiteral("QGroupBox#rgTipoUsuario { background-color: white; border: 1px solid #DCDCDC; "
                     "margin-top: 10px; } QGroupBox#rgTipoUsuario::title { "
                     "subcontrol-origin: margin; left: 8px; padding: 0 3px; }"));
  // 20 + 15 + 2 + 91 + 2 + 8 = 138 px, below the server box with room for the group's title. The
  // group then takes 290 - 20 - 138 = 132 px.
  const int TopoGrupo = Margem + 15 + 2 + 91 + 2 + 8;
  rgTipoUsuario->setGeometry(Margem, TopoGrupo, Largura, 290 - Margem - TopoGrupo);
  auto *Colunas = new QGridLayout(rgTipoUsuario);
  GrupoTipoUsuario = new QButtonGroup(this);
  const QStringList Itens = {QStringLiteral("Usuário do Tolv Kap"), QStringLiteral("Time Tolv Kap")};
  for (int I = 0; I < Itens.size(); ++I) {
    auto *Item = new QRadioButton(Itens.at(I), rgTipoUsuario);
    // A group with a style sheet hands its font to no child: the items would be drawn in
    // the application's default face.
    Item->setFont(rgTipoUsuario->font());
    Item->setObjectName(QStringLiteral("rgTipoUsuario%1").arg(I));
    Colunas->addWidget(Item, 0, I);
    GrupoTipoUsuario->addButton(Item, I);
  }
  // button() is null for an id outside 0–1, so a TipoUsuario of 5, for example, checks item 0.
  QAbstractButton *Escolhido = GrupoTipoUsuario->button(TipoUsuario);
  (Escolhido ? Escolhido : GrupoTipoUsuario->button(0))->setChecked(true);
  connect(GrupoTipoUsuario, &QButtonGroup::idClicked, this, &TViewEtapaSelTipoUsuario::SetTipoUsuario);

  TFrameServidores::AddFrame(*ScrollServidor, TViewFrameServidoresFactory::CreateNew(this, FServidor, true));
}

TViewEtapaSelTipoUsuario::~TViewEtapaSelTipoUsuario() {
  // Removes the frames the constructor put in the server box.
  TFrameServidores::RemoveAllControls(*ScrollServidor);
}

void TViewEtapaSelTipoUsuario::SetTipoUsuario(qint32 Value) { FTipoUsuario = Value; }

int TViewEtapaSelTipoUsuario::ItemIndex() const { return GrupoTipoUsuario->checkedId(); }

void TViewEtapaSelTipoUsuario::showEvent(QShowEvent *Event) {
  TViewEtapa::showEvent(Event);
  emit ProximoHabilitado(true); // either choice is a valid one
  // Without this, FTipoUsuario would stay 0 even though the constructor checked item 1 for an
  // earlier choice of 1.
  SetTipoUsuario(ItemIndex());
}
