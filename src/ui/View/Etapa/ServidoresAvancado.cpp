/*
 * Builds and runs the manual server step: the host typed in EditHost is parsed, connected to and
 * its databases listed, and the results fill a list frame inside ScrollServidores.
 * ButtonPesquisarClick drives each search. It clears the previous result and selection, shows the
 * waiting indicator, runs Pesquisar through TratarExcecoes while FEntradaRetida points at the
 * block's held input, then calls MostrarResultado. Pesquisar calls TryConnection and then the
 * listing, each through SemCongelar, and stores the list in FServidores. The frame's selection
 * callback fills FServidorSelecionado and enables Próximo, and GetProsseguir checks that server
 * before the step can be left.
 */
#include "View/Etapa/ServidoresAvancado.h"

#include "Dialogos/LoginServidor.h"
#include "Engine/SessaoInstalacao.h"
#include "Helper/Constantes.h"
#include "Helper/EntradaRetida.h"
#include "Helper/Espera.h"
#include "Helper/EsperaServidor.h"
#include "Helper/Fontes.h"
#include "Helper/Imagens.h"
#include "Helper/Servidores.h"
#include "Helper/TratamentoErros.h"
#include "Platform.h"
#include "Service/Messages.h"
#include "Textos/MensagensConexao.h"
#include "View/Componentes/LabelClicavel.h"
#include "View/Componentes/Painel.h"
#include "View/Componentes/ScrollBox.h"
#include "View/Cores.h"
#include "View/Frame/ServidoresFactory.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {
// The step's inner area starts 20 pixels in from each side.
constexpr int M = 20;
// Height of the host row: AjustarScroll starts the result area at M + AlturaBarra, which is 61.
constexpr int AlturaBarra = 41;
} // namespace

TViewEtapaServidoresAvancado::TViewEtapaServidoresAvancado(QWidget *AOwner, const QString &Host)
    : TViewEtapa(AOwner) {
  setWindowTitle(QStringLiteral("Passo 1 de 5 - Informe os dados do servidor"));
  SetBorda(Cores::BordaEtapa);

  auto *RotuloHost = new QLabel(QStringLiteral("Nome ou IP do servidor:"), this);
  // The label sits just above the edit. Its y is 20 + 13 - 3 - 14 = 16, so its 14-pixel height
  // ends 3 pixels above the edit's top at 33.
  RotuloHost->setGeometry(M, M + 13 - 3 - 14, 250, 14);
  EditHost = new QLineEdit(this);
  EditHost->setObjectName(QStringLiteral("EditHost"));
  EditHost->setGeometry(M, M + 13, 250, 21);
  EditHost->setText(Host);
  ButtonPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
  ButtonPesquisar->setGeometry(M + 255, M + 12, 75, 24);
  LabelQuantidade = new QLabel(this);
  LabelQuantidade->setGeometry(M + 340, M + 17, 280, 15);
  LabelQuantidade->hide();

  LabelAguarde = new QLabel(QStringLiteral("Aguarde, buscando o servidor informado..."), this);
  LabelAguarde->setFont(Fontes::Tahoma(12, true));
  LabelAguarde->setGeometry(M, M + 51, 620, 15);
  LabelAguarde->hide();
  IndicadorAguarde = new QProgressBar(this);
  IndicadorAguarde->setObjectName(QStringLiteral("IndicadorAguarde"));
  IndicadorAguarde->setRange(0, 0); // endless
  IndicadorAguarde->setTextVisible(false);
  // The indicator starts 10 pixels past the end of the waiting text, measured with the bold font
  // set just above, so it follows the text whatever width the font gives.
  IndicadorAguarde->setGeometry(M + LabelAguarde->fontMetrics().horizontalAdvance(LabelAguarde->text()) + 10,
                                M + 52, 100, 13);
  IndicadorAguarde->hide();

  ScrollServidores = new TScrollBox(this);
  ScrollServidores->setObjectName(QStringLiteral("ScrollServidores"));
  ScrollServidores->hide();

  PanelNaoEncontrado = new TPainel(this, Cores::CinzaClaro);
  PanelNaoEncontrado->setGeometry(M, M + 105, 619, 41);
  auto *NaoEncontrado = new QLabel(QStringLiteral("Nenhum servidor encontrado."), PanelNaoEncontrado);
  NaoEncontrado->setAlignment(Qt::AlignCenter);
  NaoEncontrado->setGeometry(0, 0, 619, 41);
  PanelNaoEncontrado->hide();

  PanelAjuda = new TPainel(this);
  PanelAjuda->SetCorBorda(Cores::BordaEtapa);
  // The help bar's bottom edge is 290 - M = 270, the same bottom AjustarScroll uses when the bar
  // is hidden.
  PanelAjuda->setGeometry(M, 290 - M - 32, 620, 32);
  auto *Icone = new QLabel(PanelAjuda);
  Icone->setPixmap(Imagens::Pixmap(QStringLiteral("ajuda.svg"), QSize(16, 16)));
  Icone->setGeometry(8, 8, 16, 16);
  auto *Linha = new QWidget(PanelAjuda);
  auto *Layout = new QHBoxLayout(Linha);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(new QLabel(QStringLiteral("Não sabe como localizar o IP do servidor? ")));
  LabelAjudaLink = new TLabelClicavel(QStringLiteral("Acompanhe o passo a passo."));
  LabelAjudaLink->TornarLink();
  Layout->addWidget(LabelAjudaLink);
  Layout->addStretch();
  Linha->setGeometry(30, 8, 580, 16);
  // Called only after PanelAjuda has its geometry, since the scroll area's height is taken from
  // the help bar's top.
  AjustarScroll();

  connect(ButtonPesquisar, &QPushButton::clicked, this, &TViewEtapaServidoresAvancado::ButtonPesquisarClick);
  // Editing the host hides a previous not-found panel at once, before any new search.
  connect(EditHost, &QLineEdit::textChanged, PanelNaoEncontrado, &QWidget::hide);
  connect(LabelAjudaLink, &TLabelClicavel::clicked, this, &TViewEtapaServidoresAvancado::LabelAjudaLinkClick);
}

TViewEtapaServidoresAvancado::~TViewEtapaServidoresAvancado() {
  // Empties the scroll box with the same helper ButtonPesquisarClick uses before each search.
  TFrameServidores::RemoveAllControls(*ScrollServidores);
}

void TViewEtapaServidoresAvancado::showEvent(QShowEvent *Event) {
  TViewEtapa::showEvent(Event);
  // Each time the step is shown, typing goes straight to the host field.
  EditHost->setFocus(Qt::OtherFocusReason);
}

void TViewEtapaServidoresAvancado::AjustarScroll() {
  const int Topo = M + AlturaBarra;
  // Example: with the help bar shown at y 238 the area runs from 61 to 228 (height 167); with it
  // hidden it runs to 270 (height 209).
  const int Fundo = PanelAjuda->isHidden() ? 290 - M : PanelAjuda->y() - 10;
  ScrollServidores->setGeometry(M, Topo, 620, Fundo - Topo);
}

bool TViewEtapaServidoresAvancado::TeclaPressionada(QKeyEvent &Tecla) {
  // Enter in the host field searches as if the button were clicked, and true marks the key as
  // handled; any other key, or Enter elsewhere, returns false.
  if ((Tecla.key() == Qt::Key_Return || Tecla.key() == Qt::Key_Enter) && EditHost->hasFocus()) {
    ButtonPesquisar->click();
    return true;
  }
  return false;
}

QString TViewEtapaServidoresAvancado::TextoQuantidade(int N) {
  // Only 1 takes the singular; 0 and 3 give "0 bancos de dados encontrados" and "3 bancos de dados
  // encontrados".
  if (N == 1)
    return QStringLiteral("1 banco de dados encontrado");
  return QString::number(N) + QStringLiteral(" bancos de dados encontrados");
}

// The messages by error number are shared with "kapinst instalar".
QString TViewEtapaServidoresAvancado::MensagemErroConexao(qint32 Codigo, const QString &Mensagem) {
  return TMensagensConexao::Falha(Codigo, Mensagem);
}

void TViewEtapaServidoresAvancado::ButtonPesquisarClick() {
  // Everything from the last search is dropped before the host is checked, so even a blank host
  // leaves the step with no server and Próximo disabled.
  emit ProximoHabilitado(false);
  PanelNaoEncontrado->hide();
  LabelQuantidade->hide();
  ScrollServidores->hide();
  FServidorSelecionado.Reset();
  FServidores.clear();
  if (EditHost->text().trimmed().isEmpty()) {
    Messages::Info(QStringLiteral("Informe o nome ou endereço de IP do servidor."));
    return;
  }
  MostrarAguarde(true);
  // repaint paints at once, so the waiting text and indicator show before the work starts rather
  // than after it.
  repaint();
  TFrameServidores::RemoveAllControls(*ScrollServidores);
  {
    // Input given during the search is handed on when this block ends.
    TEntradaRetida Retida;
    // SemCongelar reads FEntradaRetida, so it must point at Retida for the whole of Pesquisar; it
    // is cleared before Retida goes out of scope at the closing brace.
    FEntradaRetida = &Retida;
    TratarExcecoes([this] { Pesquisar(); });
    FEntradaRetida = nullptr;
    MostrarAguarde(false);
    repaint();
    // When Pesquisar returns early, FServidores is still the empty list cleared above, so
    // MostrarResultado shows the not-found panel and the help bar.
    MostrarResultado();
  }
}

void TViewEtapaServidoresAvancado::MostrarAguarde(bool Mostrar) {
  LabelAguarde->setVisible(Mostrar);
  IndicadorAguarde->setVisible(Mostrar);
}

template <typename F> auto TViewEtapaServidoresAvancado::SemCongelar(F Trabalho) -> decltype(Trabalho()) {
  // Runs Trabalho through TEspera::Executar with the running search's held input and returns
  // whatever Trabalho returns.
  return TEspera::Executar(std::move(Trabalho), FEntradaRetida);
}

// The typed text is read once into an address; one that cannot be an address is
// refused with its reason before any name is looked up.
void TViewEtapaServidoresAvancado::Pesquisar() {
  QString Motivo;
  const std::optional<TEnderecoServidor> Endereco = TEnderecoServidor::TentarLer(EditHost->text(), Motivo);
  if (!Endereco) {
    Messages::Error(TMensagensConexao::EnderecoInvalido(Motivo));
    return;
  }
  QString Usuario;
  QString Senha;
  if (!TryConnection(*Endereco, Usuario, Senha))
    return;
  // The worker gets its own copies of the address and of the credentials TryConnection returned,
  // captured by value.
  const TResultadoSessao<TServidores> Bancos = SemCongelar([Endereco = *Endereco, Usuario, Senha] {
    return TSessaoInstalacao::ListarBancos(Endereco, Usuario, Senha);
  });
  // The result is checked before it is read, so FServidores is assigned only after LancarErro has
  // run.
  Bancos.LancarErro();
  FServidores = Bancos.Valor();
}

void TViewEtapaServidoresAvancado::MostrarResultado() {
  const int N = int(FServidores.size());
  // No databases: the help bar is shown before AjustarScroll so the area stops above it, and the
  // host text is selected for retyping.
  if (N == 0) {
    LabelQuantidade->hide();
    PanelAjuda->show();
    PanelNaoEncontrado->show();
    AjustarScroll();
    EditHost->setFocus(Qt::OtherFocusReason);
    EditHost->selectAll();
    return;
  }
  LabelQuantidade->setText(TextoQuantidade(N));
  LabelQuantidade->show();
  // Hiding the help bar before AjustarScroll lets the list area run down to 270.
  PanelAjuda->hide();
  AjustarScroll();
  TFrameServidores::AddFrame(
      *ScrollServidores,
      TViewFrameServidoresFactory::CreateNew(this, FServidores, [this](int Index, const TServidor &Servidor) {
        SetServidorSelecionado(Index, Servidor);
      }));
  ScrollServidores->show();
  TFrameServidores::FocusServidorControl(*ScrollServidores);
}

bool TViewEtapaServidoresAvancado::TryConnection(const TEnderecoServidor &Endereco, QString &Usuario,
                                                 QString &Senha) {
  // The connection attempt runs on the worker. Its user and password are copied out before the
  // result is checked, so they come back on success too.
  const TConexaoServidor Conexao = SemCongelar([Endereco] { return TSessaoInstalacao::Conectar(Endereco); });
  Usuario = Conexao.Usuario;
  Senha = Conexao.Senha;
  if (Conexao.Conectou)
    return true;
  // Refused credentials lead to a yes/no question and then the login dialog; the dialog's pair is
  // returned with true, with no further connection attempt here.
  if (Conexao.LoginRecusado) {
    if (!Messages::Confirm(TMensagensConexao::PerguntaLoginManual, false))
      return false;
    const TViewLoginServidorResult Login = TViewLoginServidor::Execute(this, Endereco.Texto());
    if (!Login.Sucesso)
      return false;
    Usuario = Login.Usuario;
    Senha = Login.Senha;
    return true;
  }
  // Any other failure shows Conexao.Falha and ends the search.
  Messages::Error(Conexao.Falha);
  return false;
}

// The row index is not used; only the server is kept.
void TViewEtapaServidoresAvancado::SetServidorSelecionado(int, const TServidor &Servidor) {
  FServidorSelecionado = Servidor;
  emit ProximoHabilitado(true);
}

bool TViewEtapaServidoresAvancado::GetProsseguir() {
  // A blank or whitespace IP means no server is selected (ButtonPesquisarClick resets it);
  // otherwise EsperaServidor::ServidorValido decides.
  if (!FServidorSelecionado.IP.trimmed().isEmpty())
    return EsperaServidor::ServidorValido(FServidorSelecionado);
  Messages::Info(QStringLiteral("Selecione um servidor para continuar."));
  return false;
}

void TViewEtapaServidoresAvancado::LabelAjudaLinkClick() {
  try {
    // Any exception from opening the help page is swallowed, so a failed open leaves the step
    // unchanged.
    Platform::Get().OpenUrl(TConstantesKapClass::GetUrlAjudaIpServidor().toStdString());
  } catch (...) {
  }
}
