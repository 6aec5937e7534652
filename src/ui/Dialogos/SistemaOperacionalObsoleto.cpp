/*
 * Builds a fixed-size warning dialog that says the installation cannot go on. It has an
 * information icon, a wrapped message and a grey footer holding a clickable link and an Ok button.
 * Show makes the dialog on the stack, replaces the message through DefinirMensagem and runs it
 * modally. The link opens a fixed article address through the platform layer, and Ok closes the
 * dialog by rejecting.
 */
#include "Dialogos/SistemaOperacionalObsoleto.h"

#include "Helper/Fontes.h"
#include "KapBuildSettings.h"
#include "Platform.h"
#include "View/Componentes/LabelClicavel.h"
#include "View/Componentes/Painel.h"
#include "View/Cores.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

// Every child is placed by absolute coordinates inside the fixed 397 by 137 window, so changing
// the size means moving them too.
TViewSistemaOperacionalObsoleto::TViewSistemaOperacionalObsoleto(QWidget *AOwner) : QDialog(AOwner) {
  setWindowTitle(QStringLiteral("Aviso"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(397, 137);
  setFont(Fontes::Tahoma(11));
  setAutoFillBackground(true);
  QPalette Paleta = palette();
  Paleta.setColor(QPalette::Window, Cores::Branco);
  setPalette(Paleta);

  imgInfo = new QLabel(this);
  imgInfo->setGeometry(8, 8, 32, 32);
  imgInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));

  lblMsg = new QLabel(this);
  lblMsg->setObjectName(QStringLiteral("lblMsg"));
  lblMsg->setGeometry(56, 8, 337, 63);
  lblMsg->setFont(Fontes::Arial(13));
  lblMsg->setWordWrap(true);
  lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // This text is only a default; Show overwrites it with its argument.
  lblMsg->setText(
      QStringLiteral("Não será possível prosseguir com a instalação neste computador. O instalador de "
                     "terminais não é compatível com Windows XP"));

  auto *Rodape = new TPainel(this, Cores::FaceBotao);
  // The footer covers the bottom 66 pixels, so its top is at 137 - 66 = 71.
  Rodape->setGeometry(0, 137 - 66, 397, 66);
  auto *Linha1 = new QLabel(QStringLiteral("Porque estou vendo essa mensagem?"), Rodape);
  Linha1->setGeometry(8, 6, 290, 15);
  auto *Linha2 = new QWidget(Rodape);
  auto *Layout = new QHBoxLayout(Linha2);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  // Made without a parent; adding it to Layout moves it into Linha2.
  LabelLink = new TLabelClicavel(QStringLiteral("Clique aqui"));
  LabelLink->TornarLink();
  Layout->addWidget(LabelLink);
  Layout->addWidget(new QLabel(QStringLiteral(", e leia o artigo sobre o uso de sistemas")));
  Layout->addStretch();
  Linha2->setGeometry(8, 22, 300, 15);
  auto *Linha3 = new QLabel(QStringLiteral("operacionais obsoletos."), Rodape);
  Linha3->setGeometry(8, 38, 290, 15);
  btnOK = new QPushButton(QStringLiteral("Ok"), Rodape);
  // Right-aligned with a 10-pixel margin and centred vertically: x = 397 - 75 - 10 = 312, y = (66
  // - 25) / 2 = 20.
  btnOK->setGeometry(397 - 75 - 10, (66 - 25) / 2, 75, 25);
  btnOK->setDefault(true);

  connect(LabelLink, &TLabelClicavel::clicked, this, &TViewSistemaOperacionalObsoleto::LabelLinkClick);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::reject); // its only answer is Cancel
  if (QScreen *Tela = QGuiApplication::primaryScreen())
    move(Tela->availableGeometry().center() - rect().center());
}

void TViewSistemaOperacionalObsoleto::DefinirMensagem(const QString &AMensagem) {
  lblMsg->setText(AMensagem);
}

void TViewSistemaOperacionalObsoleto::LabelLinkClick() {
  try {
    // Any exception from opening the address is swallowed, so a failed launch leaves the dialog
    // open and usable.
    Platform::Get().OpenUrl(KapBuildSettings::UrlSoObsoleto);
  } catch (...) {
  }
}

bool TViewSistemaOperacionalObsoleto::Show(QWidget *AOwner, const QString &AMensagem) {
  TViewSistemaOperacionalObsoleto Form(AOwner);
  Form.DefinirMensagem(AMensagem);
  return Form.exec() == QDialog::Accepted;
}
