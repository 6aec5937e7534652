/*
 * Shows a frameless modal dialog while the database connection is lost: it counts down, then
 * reopens the shared connection, and lets the user retry at once or cancel. Each QTimer step calls
 * Tique. When the count reaches zero, or the retry label is clicked, TentarReconectar swaps to the
 * waiting panel (ModoTentativa) and opens the connection on a worker through TEspera while events
 * keep flowing. Success accepts the dialog; failure logs the error, resets the count to
 * SegundosEntreTentativas and restarts the timer. FTentando keeps ticks and clicks from starting a
 * second attempt meanwhile. Instalar hands RealizarTratativaDeConexao to TDao.
 */
#include "Dialogos/UMensagemPerdaConexaoServidorLib.h"

#include "Exceptions.h"
#include "Helper/Espera.h"
#include "Helper/Imagens.h"
#include "KapBuildSettings.h"
#include "Lib/UConfigSistemaKAP.h"
#include "Lib/UDao.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"
#include "Lib/ULogLibHelper.h"
#include "Platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>

namespace {

// Shared by every dialog and read only in the constructor, so SetIntervaloContagem changes the
// step of dialogs made after it, not of one already built.
std::atomic<int> Intervalo{1000};

const QColor Fundo(0xDA, 0xDA, 0xDC);
const QColor TemaPadrao(0x67, 0x24, 0x98);
const QColor HoverPadrao(0x76, 0x2B, 0xAE);

const QString TextoTentativa = QStringLiteral("Uma nova tentativa de conexão será realizada em");
const QString TextoEvite = QStringLiteral("Evite fechar o software durante a tentativa de conexão.");

QFont Arial(int Pixels, bool Negrito = false) {
  QFont Fonte(QStringLiteral("Arial"));
  Fonte.setPixelSize(Pixels);
  Fonte.setBold(Negrito);
  return Fonte;
}

QColor CorDoNumero(qint32 Cor) { // colour number 0x00BBGGRR
  return QColor(Cor & 0xFF, (Cor >> 8) & 0xFF, (Cor >> 16) & 0xFF);
}

void Colorir(QWidget *Controle, QPalette::ColorRole Papel, const QColor &Cor) {
  QPalette Paleta = Controle->palette();
  Paleta.setColor(Papel, Cor);
  Controle->setPalette(Paleta);
}

// The text boxes are read-only, frameless, without scroll bars or focus and painted in the
// dialog's background, so they look like plain multi-line labels.
QPlainTextEdit *CriarMemo(QWidget *Pai, const QString &Texto) {
  auto *Memo = new QPlainTextEdit(Texto, Pai);
  Memo->setReadOnly(true);
  Memo->setFrameShape(QFrame::NoFrame);
  Memo->setTextInteractionFlags(Qt::NoTextInteraction);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->setFocusPolicy(Qt::NoFocus);
  Colorir(Memo, QPalette::Base, Fundo);
  return Memo;
}

} // namespace

TFMensagemPerdaConexaoServidorLib::TFMensagemPerdaConexaoServidorLib(ILogLibPtr Log,
                                                                     TGlobalConnection &Connection,
                                                                     QWidget *Parent)
    : QDialog(Parent, Qt::Dialog | Qt::FramelessWindowHint), FLog(std::move(Log)), FConnection(Connection) {
  setObjectName(QStringLiteral("FMensagemPerdaConexaoServidorLib"));
  setModal(true);
  setFixedSize(678, 310);
  setFont(Arial(11));
  setAutoFillBackground(true);
  Colorir(this, QPalette::Window, Fundo);
  // The theme colours are computed before the widgets are built, because CriarTitulo,
  // CriarMensagem and CriarRodape paint with FCorTema.
  const qint32 Cor = TConfigSistemaKAP::GetCor();
  FCorTema = CorTema(Cor);
  FCorHover = CorHover(Cor);

  CriarTitulo(this);
  CriarMensagem(this);
  CriarAguarde(this);
  CriarRodape(this);

  // The timer is only set up here; showEvent starts it, so the countdown runs only once the dialog
  // is shown.
  FTimer = new QTimer(this);
  FTimer->setObjectName(QStringLiteral("TimerContagem"));
  FTimer->setInterval(IntervaloContagem());
  connect(FTimer, &QTimer::timeout, this, &TFMensagemPerdaConexaoServidorLib::Tique);
}

void TFMensagemPerdaConexaoServidorLib::CriarTitulo(QWidget *Pai) {
  auto *Titulo =
      new QLabel(QStringLiteral("Ops! Parece que o sistema perdeu a conexão com o banco de dados. "), Pai);
  Titulo->setObjectName(QStringLiteral("LabelTitulo"));
  Titulo->setGeometry(0, 0, width(), 40);
  Titulo->setContentsMargins(20, 0, 20, 0);
  Titulo->setFont(Arial(15, true));
  Titulo->setAutoFillBackground(true);
  Colorir(Titulo, QPalette::Window, FCorTema);
  Colorir(Titulo, QPalette::WindowText, Qt::white);
}

void TFMensagemPerdaConexaoServidorLib::CriarMensagem(QWidget *Pai) {
  auto *Imagem = new QLabel(Pai);
  Imagem->setPixmap(Imagens::Pixmap(QStringLiteral("conexao-perdida.svg"), QSize(120, 120)));
  Imagem->setObjectName(QStringLiteral("ImageConexao"));
  Imagem->setGeometry(24, 62, 120, 120);
  FImagem = Imagem;

  FPanelMensagem = new QWidget(Pai);
  FPanelMensagem->setObjectName(QStringLiteral("PanelMensagem"));
  FPanelMensagem->setGeometry(168, 56, 490, 130);
  auto *Layout = new QVBoxLayout(FPanelMensagem);
  Layout->setContentsMargins(0, 0, 0, 0);
  QPlainTextEdit *MemoCabo = CriarMemo(
      FPanelMensagem,
      QStringLiteral(
          "Verifique se o cabo de rede está devidamente conectado tanto no servidor como nessa máquina.\n"
          "Ahh, e se for WIFI, garanta que está conectado."));
  MemoCabo->setObjectName(QStringLiteral("MemoCabo"));
  QPlainTextEdit *MemoEvite = CriarMemo(
      FPanelMensagem,
      QStringLiteral("Por favor, evite fechar o software para garantir que suas inserções de dados sejam \n"
                     "salvas assim que a conexão for restabelecida."));
  MemoEvite->setObjectName(QStringLiteral("MemoEvite"));
  Layout->addWidget(MemoCabo);
  Layout->addWidget(MemoEvite);

  FLabelTentativa = new QLabel(TextoTentativa, Pai);
  FLabelTentativa->setObjectName(QStringLiteral("LabelTentativa"));
  FLabelTentativa->setGeometry(168, 196, 330, 20);
  // The label must have its size before MostrarSegundos, since PosicionarSegundos places the
  // seconds just past its width hint.
  FLabelTentativa->adjustSize();
  FLabelSegundos = new QLabel(Pai);
  FLabelSegundos->setObjectName(QStringLiteral("LabelSegundos"));
  FLabelSegundos->setFont(Arial(11, true));
  Colorir(FLabelSegundos, QPalette::WindowText, FCorTema);
  MostrarSegundos();
}

void TFMensagemPerdaConexaoServidorLib::CriarAguarde(QWidget *Pai) {
  // Occupies the same area as the message panel and starts hidden; ModoTentativa shows one or the
  // other.
  FPanelAguarde = new QWidget(Pai);
  FPanelAguarde->setObjectName(QStringLiteral("PanelAguarde"));
  FPanelAguarde->setGeometry(168, 80, 490, 80);
  auto *Layout = new QVBoxLayout(FPanelAguarde);
  auto *Texto = new QLabel(QStringLiteral("Realizando tentativa de conexão. Aguarde..."), FPanelAguarde);
  Texto->setObjectName(QStringLiteral("LabelAguarde"));
  auto *Indicador = new QProgressBar(FPanelAguarde);
  Indicador->setObjectName(QStringLiteral("ProgressAguarde"));
  Indicador->setRange(0, 0); // runs without an end
  Indicador->setTextVisible(false);
  Layout->addWidget(Texto);
  Layout->addWidget(Indicador);
  FPanelAguarde->hide();
}

void TFMensagemPerdaConexaoServidorLib::CriarRodape(QWidget *Pai) {
  auto *Duvidas = new QWidget(Pai);
  Duvidas->setGeometry(20, 262, 330, 24);
  auto *Linha = new QHBoxLayout(Duvidas);
  Linha->setContentsMargins(0, 0, 0, 0);
  Linha->setSpacing(4);
  auto *Link = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#0000FF\">Clique aqui</a>")
                              .arg(QString::fromUtf8(KapBuildSettings::UrlPerdaConexao)),
                          Duvidas);
  Link->setObjectName(QStringLiteral("LabelLink"));
  Link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  Link->setCursor(Qt::PointingHandCursor);
  connect(Link, &QLabel::linkActivated, this,
          [](const QString &Url) { Platform::Get().OpenUrl(Url.toStdString()); });
  Linha->addWidget(new QLabel(QStringLiteral("Ainda tem dúvidas?"), Duvidas));
  Linha->addWidget(Link);
  Linha->addWidget(new QLabel(QStringLiteral("para visualizar o artigo."), Duvidas));
  Linha->addStretch();

  // A label rather than a button: the eventFilter below gives it its hover colour and its click.
  FLabelReconectar = new QLabel(QStringLiteral("Tentar reconectar agora!"), Pai);
  FLabelReconectar->setObjectName(QStringLiteral("LabelReconectar"));
  FLabelReconectar->setGeometry(378, 258, 180, 32);
  FLabelReconectar->setAlignment(Qt::AlignCenter);
  FLabelReconectar->setFont(Arial(12, true));
  FLabelReconectar->setAutoFillBackground(true);
  FLabelReconectar->setCursor(Qt::PointingHandCursor);
  Colorir(FLabelReconectar, QPalette::WindowText, Qt::white);
  PintarReconectar(FCorTema);
  FLabelReconectar->installEventFilter(this);

  auto *Cancelar = new QPushButton(QStringLiteral("Cancelar"), Pai);
  Cancelar->setObjectName(QStringLiteral("ButtonCancelar"));
  Cancelar->setGeometry(568, 258, 90, 32);
  // Cancelar rejects, so RealizarTratativaDeConexao answers false.
  connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFMensagemPerdaConexaoServidorLib::PintarReconectar(const QColor &Cor) {
  Colorir(FLabelReconectar, QPalette::Window, Cor);
}

bool TFMensagemPerdaConexaoServidorLib::eventFilter(QObject *Objeto, QEvent *Evento) {
  if (Objeto == FLabelReconectar) {
    switch (Evento->type()) {
    case QEvent::Enter:
      PintarReconectar(FCorHover);
      break;
    case QEvent::Leave:
      PintarReconectar(FCorTema);
      break;
    case QEvent::MouseButtonRelease:
      // The attempt is queued with a zero-delay single shot, so it starts after this release has
      // been handled rather than inside the filter. The release is consumed either way, so nothing
      // underneath sees it.
      if (static_cast<QMouseEvent *>(Evento)->button() == Qt::LeftButton)
        QTimer::singleShot(0, this, &TFMensagemPerdaConexaoServidorLib::TentarReconectar);
      return true;
    default:
      break;
    }
  }
  return QDialog::eventFilter(Objeto, Evento);
}

void TFMensagemPerdaConexaoServidorLib::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // Centres the dialog on the parent's top-level window; with no parent (the active window may be
  // null), the dialog stays where Qt put it.
  if (QWidget *Principal = parentWidget() ? parentWidget()->window() : nullptr)
    move(Principal->frameGeometry().center() - rect().center());
  // No countdown while an attempt is under way; TentarReconectar restarts the timer itself when
  // the attempt fails.
  if (!FTentando)
    FTimer->start();
}

void TFMensagemPerdaConexaoServidorLib::keyPressEvent(QKeyEvent *Event) {
  if (Event->key() == Qt::Key_F4) { // no closing with Alt+F4
    Event->accept();
    return;
  }
  // Other keys go on to QDialog, whose Escape handling rejects, like Cancelar.
  QDialog::keyPressEvent(Event);
}

void TFMensagemPerdaConexaoServidorLib::closeEvent(QCloseEvent *Event) {
  // accept() and reject() hide the dialog without this event reaching here.
  Event->ignore();
}

void TFMensagemPerdaConexaoServidorLib::MostrarSegundos() {
  // Singular only for exactly 1; 0 is never shown, because Tique starts an attempt instead.
  FLabelSegundos->setText(FSegundosRestantes == 1
                              ? QStringLiteral("1 segundo")
                              : QString::number(FSegundosRestantes) + QStringLiteral(" segundos"));
  PosicionarSegundos();
}

void TFMensagemPerdaConexaoServidorLib::Tique() {
  // Ticks that arrive while Conectar's wait runs the event loop are ignored.
  if (FTentando)
    return;
  --FSegundosRestantes;
  // With SegundosEntreTentativas 15 and a 1000 ms step, the label goes 14, 13, ... 1 segundo, and
  // the fifteenth tick, 15 seconds after the count began, starts the attempt.
  if (FSegundosRestantes <= 0) {
    TentarReconectar();
    return;
  }
  MostrarSegundos();
}

void TFMensagemPerdaConexaoServidorLib::ModoTentativa(bool Tentando) {
  FTentando = Tentando;
  FPanelMensagem->setVisible(!Tentando);
  FImagem->setVisible(!Tentando);
  FLabelReconectar->setVisible(!Tentando);
  FLabelSegundos->setVisible(!Tentando);
  FPanelAguarde->setVisible(Tentando);
  // While trying, the line below the panel becomes the bold warning not to close the software and
  // the seconds beside it are hidden. Its width changes, so the seconds are placed again.
  FLabelTentativa->setText(Tentando ? TextoEvite : TextoTentativa);
  FLabelTentativa->setFont(Arial(11, Tentando));
  FLabelTentativa->adjustSize();
  PosicionarSegundos();
}

void TFMensagemPerdaConexaoServidorLib::PosicionarSegundos() {
  FLabelSegundos->adjustSize();
  // Example: a label at x 168 whose width hint is 300 puts the seconds at 168 + 300 + 4 = 472, on
  // the same line.
  FLabelSegundos->move(FLabelTentativa->x() + FLabelTentativa->sizeHint().width() + 4, FLabelTentativa->y());
}

void TFMensagemPerdaConexaoServidorLib::TentarReconectar() {
  // Keeps the retry label or a timer tick from starting a second attempt while Conectar's wait
  // keeps events flowing.
  if (FTentando)
    return;
  FTimer->stop();
  ModoTentativa(true);
  const bool Conectou = Conectar();
  if (Conectou) {
    // On success the waiting view stays as it is; accept() is called only when the dialog is
    // shown.
    if (isVisible())
      accept();
    return;
  }
  ModoTentativa(false);
  // After a failure the countdown starts over from SegundosEntreTentativas; the timer restarts
  // here only when the dialog is shown, and otherwise showEvent starts it.
  FSegundosRestantes = SegundosEntreTentativas;
  MostrarSegundos();
  if (isVisible())
    FTimer->start();
}

bool TFMensagemPerdaConexaoServidorLib::Conectar() {
  // The lambda captures a pointer to the connection, not the dialog, so the worker holds nothing
  // of the view.
  TGlobalConnection *Conexao = &FConnection;
  try {
    TEspera::Executar([Conexao] { Conexao->Open(); });
    return true;
  } catch (const std::exception &E) {
    TLogLibHelper::AddLogExcecao(FLog, E);
  } catch (...) {
    TLogLibHelper::AddLogExcecao(FLog, Exception(QStringLiteral("Falha desconhecida ao conectar.")));
  }
  return false;
}

bool TFMensagemPerdaConexaoServidorLib::RealizarTratativaDeConexao(ILogLibPtr Log,
                                                                   TGlobalConnection &Connection) {
  // The active window becomes the parent, so showEvent centres the dialog on it.
  TFMensagemPerdaConexaoServidorLib Dialogo(std::move(Log), Connection, QApplication::activeWindow());
  return Dialogo.exec() == QDialog::Accepted;
}

void TFMensagemPerdaConexaoServidorLib::Instalar() {
  LogAcessoDados(); // its folder is that of the program's start date
  TDao::SetApresentadorPerdaConexao(
      [](TGlobalConnection &Connection) { return RealizarTratativaDeConexao(LogAcessoDados(), Connection); });
}

void TFMensagemPerdaConexaoServidorLib::SetIntervaloContagem(int Milissegundos) { Intervalo = Milissegundos; }

int TFMensagemPerdaConexaoServidorLib::IntervaloContagem() { return Intervalo; }

QColor TFMensagemPerdaConexaoServidorLib::CorTema(qint32 Cor) {
  return Cor == 0 ? TemaPadrao : CorDoNumero(Cor);
}

QColor TFMensagemPerdaConexaoServidorLib::CorHover(qint32 Cor) {
  if (Cor == 0)
    return HoverPadrao;
  const QColor Tema = CorDoNumero(Cor);
  // Each channel drops by 30 and stops at 0: colour 0x000A14FF (red 255, green 20, blue 10) gives
  // red 225, green 0, blue 0.
  return QColor(qMax(0, Tema.red() - 30), qMax(0, Tema.green() - 30), qMax(0, Tema.blue() - 30));
}
