/*
 * Builds the wizard's last step. A 620-by-250 body holds a failure panel and a success panel in
 * the same top strip, and only one of them is shown, chosen by whether the error list is empty. An
 * information panel sits below them with the terminal types, the responsible user and the chosen
 * server's frame. The constructor must create every panel before it fills or shows them, because
 * the labels and the scroll box only exist once the Criar methods have run. The clickable pieces
 * either emit signals to the wizard or open the support address.
 */
#include "View/Etapa/Conclusao.h"

#include "Helper/Constantes.h"
#include "Helper/Fontes.h"
#include "Helper/Servidores.h"
#include "Platform.h"
#include "View/Componentes/LabelClicavel.h"
#include "View/Componentes/Painel.h"
#include "View/Componentes/ScrollBox.h"
#include "View/Cores.h"
#include "View/Frame/Servidores.h"
#include "View/Frame/ServidoresFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Pieces of text written one after the other on a line, centred in Largura.
QWidget *Linha(QWidget *Pai, const QList<QWidget *> &Pecas, int Topo, int Largura) {
  auto *Conteiner = new QWidget(Pai);
  auto *Layout = new QHBoxLayout(Conteiner);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  for (QWidget *Peca : Pecas)
    Layout->addWidget(Peca);
  // The width comes from the pieces' own sizes. For example, a 300-pixel line in Largura 620 moves
  // to x = (620 - 300) / 2 = 160.
  Conteiner->adjustSize();
  Conteiner->move((Largura - Conteiner->width()) / 2, Topo);
  return Conteiner;
}
} // namespace

TViewEtapaConclusao::TViewEtapaConclusao(QWidget *AOwner, const TServidor &Servidor, const TUsuario &Usuario,
                                         const TErrosInstalacao &Erros, const TAtalhos &Atalhos,
                                         qint32 TipoUsuario)
    : TViewEtapa(AOwner), FServidor(Servidor), FUsuario(Usuario), FErros(Erros), FAtalhos(Atalhos),
      FTipoUsuario(TipoUsuario) {
  setWindowTitle(QStringLiteral("Passo 6 de 6 - Conclusão"));
  SetBorda(Cores::BordaEtapa);
  auto *Corpo = new QWidget(this);
  Corpo->setObjectName(QStringLiteral("PanelCorpo"));
  Corpo->setGeometry(20, 20, 620, 250);
  CriarPanelFalha(Corpo);
  CriarPanelSucesso(Corpo);
  CriarPanelInformacao(Corpo);

  // ScrollServidor was created by CriarPanelInformacao above, so this has to follow the three
  // Criar calls.
  TFrameServidores::AddFrame(*ScrollServidor, TViewFrameServidoresFactory::CreateNew(this, FServidor, false));
  // Only the children that cast to TViewFrameServidores get the light grey list colour; any other
  // control in the scroll box is left alone.
  for (QWidget *Controle : ScrollServidor->Controls()) {
    if (auto *Frame = qobject_cast<TViewFrameServidores *>(Controle))
      Frame->SetCorLista(Cores::CinzaClaro);
  }
  // With a till among the shortcuts, the success panel shows the pre-installation lines with the
  // support link instead of the plain success line. Both sit at the same place inside
  // PanelSucesso.
  const bool Caixa = FAtalhos.Contains(TTipoTerminal::ttCaixa);
  PanelSucessoCaixa->setVisible(Caixa);
  LabelSucessoTerminal->setVisible(!Caixa);
  LabelUsuarioResponsavel->setText(TextoUsuarioResponsavel(FUsuario, FTipoUsuario));
  LabelTipoTerminal->setText(TextoTipoTerminal(FAtalhos));
  // One error is enough to show the failure panel and hide the success one; they share the same
  // 0,0,620,79 place.
  PanelFalha->setVisible(!FErros.isEmpty());
  PanelSucesso->setVisible(FErros.isEmpty());
}

// Empties the scroll box of the server frame the constructor added to it.
TViewEtapaConclusao::~TViewEtapaConclusao() { TFrameServidores::RemoveAllControls(*ScrollServidor); }

QString TViewEtapaConclusao::TextoTipoTerminal(const TAtalhos &Atalhos) {
  QString Lista;
  if (Atalhos.Contains(TTipoTerminal::ttCaixa))
    Lista += QStringLiteral("Caixa, ");
  if (Atalhos.Contains(TTipoTerminal::ttBalcao))
    Lista += QStringLiteral("Balcão, ");
  if (Atalhos.Contains(TTipoTerminal::ttRetaguarda))
    Lista += QStringLiteral("Retaguarda, ");
  // Drops the last ", ". For a till and back office this gives "Caixa, Retaguarda". With no known
  // type, chopping the empty list leaves it empty, and the line ends after "Terminal do tipo: ".
  Lista.chop(2);
  return QStringLiteral("Terminal do tipo: ") + Lista;
}

// The password of the day identifies a member of the maker's team without a user record
// (code 0, no name): the line says so in words, as the user-type step names them.
QString TViewEtapaConclusao::TextoUsuarioResponsavel(const TUsuario &Usuario, qint32 TipoUsuario) {
  const QString Inicio = QStringLiteral("Usuário responsável pela instalação: ");
  // Either condition is enough: type 1 with a real ID still gets the team wording. Otherwise ID 42
  // gives "42 - " followed by Nome.
  if (TipoUsuario == 1 || Usuario.ID == 0)
    return Inicio + QStringLiteral("Time Tolv Kap (senha do dia)");
  return Inicio + QString::number(Usuario.ID) + QStringLiteral(" - ") + Usuario.Nome;
}

void TViewEtapaConclusao::CriarPanelFalha(QWidget *Corpo) {
  PanelFalha = new QWidget(Corpo);
  PanelFalha->setObjectName(QStringLiteral("PanelFalha"));
  PanelFalha->setGeometry(0, 0, 620, 79);
  // Starts hidden; the constructor decides which of the two status panels shows.
  PanelFalha->hide();
  LabelDetalhes = new TLabelClicavel(QStringLiteral("veja os detalhes."));
  LabelDetalhes->TornarLink();
  Linha(PanelFalha, {new QLabel(QStringLiteral("Problemas ao instalar o terminal, ")), LabelDetalhes}, 12,
        620);
  ButtonInstalarNovamente =
      new QPushButton(QStringLiteral("Tentar instalar o terminal novamente"), PanelFalha);
  // Centred in the 620-wide panel: (620 - 226) / 2 = 197.
  ButtonInstalarNovamente->setGeometry((620 - 226) / 2, 38, 226, 25);
  connect(LabelDetalhes, &TLabelClicavel::clicked, this, &TViewEtapaConclusao::LabelDetalhesClick);
  connect(ButtonInstalarNovamente, &QPushButton::clicked, this,
          &TViewEtapaConclusao::ButtonInstalarNovamenteClick);
}

void TViewEtapaConclusao::CriarPanelSucesso(QWidget *Corpo) {
  PanelSucesso = new QWidget(Corpo);
  PanelSucesso->setObjectName(QStringLiteral("PanelSucesso"));
  PanelSucesso->setGeometry(0, 0, 620, 79);
  PanelSucesso->hide();

  PanelSucessoCaixa = new QWidget(PanelSucesso);
  PanelSucessoCaixa->setGeometry(0, 0, 620, 79);
  auto *Primeira =
      new QLabel(QStringLiteral("Caixa pré-instalado com sucesso, entre em contato com nosso suporte "
                                "para término da instalação"),
                 PanelSucessoCaixa);
  Primeira->setAlignment(Qt::AlignCenter);
  Primeira->setGeometry(0, 18, 620, 16);
  LabelAbraChamado = new TLabelClicavel(QStringLiteral("Abra um chamado"));
  LabelAbraChamado->TornarLink();
  Linha(PanelSucessoCaixa,
        {new QLabel(QStringLiteral("de sua solução emissora fiscal. ")), LabelAbraChamado,
         new QLabel(QStringLiteral(" através de nossa Central de Relacionamento"))},
        38, 620);
  connect(LabelAbraChamado, &TLabelClicavel::clicked, this, &TViewEtapaConclusao::LabelAbraChamadoClick);

  LabelSucessoTerminal = new QLabel(QStringLiteral("Terminal instalado com sucesso!"), PanelSucesso);
  LabelSucessoTerminal->setFont(Fontes::Tahoma(12, true));
  LabelSucessoTerminal->setAlignment(Qt::AlignCenter);
  LabelSucessoTerminal->setGeometry(0, 0, 620, 79);
}

void TViewEtapaConclusao::CriarPanelInformacao(QWidget *Corpo) {
  PanelInformacao = new TPainel(Corpo, Cores::CinzaClaro);
  PanelInformacao->setObjectName(QStringLiteral("PanelInformacao"));
  PanelInformacao->SetCorBorda(Cores::HotLight);
  // Anchored to the bottom of the 250-high body: its top is 250 - 162 = 88, just below the 79-high
  // status panels.
  PanelInformacao->setGeometry(0, 250 - 162, 620, 162);
  LabelTipoTerminal = new QLabel(PanelInformacao);
  LabelTipoTerminal->setGeometry(11, 16, 600, 16);
  LabelUsuarioResponsavel = new QLabel(PanelInformacao);
  LabelUsuarioResponsavel->setGeometry(11, 42, 600, 16);
  ScrollServidor = new TScrollBox(PanelInformacao);
  // Sized for the server frame, 91 pixels high, with no vertical bar.
  ScrollServidor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollServidor->setGeometry(1, 63, 618, 91);
}

void TViewEtapaConclusao::LabelDetalhesClick() { emit ErrosSolicitados(); }

// A rewind to the authentication step, which moves on to the options step with the
// same server and user. The run left Anterior disabled; the options step offers it.
void TViewEtapaConclusao::ButtonInstalarNovamenteClick() {
  emit AnteriorHabilitado(true);
  // The Anterior signal is emitted before the rewind is asked for.
  emit RetornoSolicitado(TEtapaInstalacao::eiEtapa3_Autenticacao);
}

void TViewEtapaConclusao::LabelAbraChamadoClick() {
  try {
    // Any exception from opening the address is dropped here, so a click on the link never carries
    // an error out of the step.
    Platform::Get().OpenUrl(TConstantesKapClass::GetUrlSuporteTecnico().toStdString());
  } catch (...) {
  }
}
