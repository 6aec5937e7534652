/*
 * Step 3 of the wizard. The selected server is shown in a box at the top, with the fields that
 * identify who installs below it. When FTipoUsuario is 1 the code field is hidden and only the
 * password of the day is asked, in the code's place. Otherwise a numeric code and a password are
 * asked. Typing runs Change, which enables Próximo from GetCanContinue. GetProsseguir sends the
 * identification to the server through EsperaServidor and keeps the user on success.
 */
#include "View/Etapa/Autenticacao.h"

#include "Helper/EsperaServidor.h"
#include "Helper/Servidores.h"
#include "Service/Autenticacao.h"
#include "Service/Messages.h"
#include "View/Componentes/ScrollBox.h"
#include "View/Cores.h"
#include "View/Frame/ServidoresFactory.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int Margem = 20;
// 620 pixels: the form's 660 less both margins.
constexpr int Largura = 660 - 2 * Margem;
constexpr int LarguraCampo = 220;
// Each label sits 17 pixels above its field, and the two pairs are 43 pixels apart.
constexpr int TopoLabelUsuario = 135;
constexpr int TopoEditUsuario = 152;
constexpr int TopoLabelSenha = 178;
constexpr int TopoEditSenha = 195;

QLineEdit *Campo(QWidget *Pai, const QString &Nome, int Topo) {
  auto *Edit = new QLineEdit(Pai);
  Edit->setObjectName(Nome);
  Edit->setGeometry(Margem, Topo, LarguraCampo, 21);
  return Edit;
}

QLabel *Rotulo(QWidget *Pai, const QString &Nome, const QString &Texto, int Topo) {
  auto *Label = new QLabel(Texto, Pai);
  Label->setObjectName(Nome);
  Label->setGeometry(Margem, Topo, Largura, 15);
  return Label;
}
} // namespace

TViewEtapaAutenticacao::TViewEtapaAutenticacao(QWidget *AOwner, const TSessaoInstalacao &Sessao,
                                               qint32 TipoUsuario, const QString &CodigoDigitado)
    : TViewEtapa(AOwner), FSessao(Sessao), FDataServidor(QDateTime::currentDateTime()),
      FTipoUsuario(TipoUsuario) {
  setWindowTitle(QStringLiteral("Passo 3 de 6 - Usuário responsável pela instalação"));
  SetBorda(Cores::BordaEtapa);

  LabelServidor =
      Rotulo(this, QStringLiteral("LabelServidor"), QStringLiteral("Servidor selecionado:"), Margem);
  ScrollServidor = new TScrollBox(this);
  ScrollServidor->setObjectName(QStringLiteral("ScrollServidor"));
  ScrollServidor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The box starts under its label (20 + 15 + 2 = 37) and is 91 pixels high, with no vertical bar.
  ScrollServidor->setGeometry(Margem, Margem + 15 + 2, Largura, 91);

  LabelUsuario = Rotulo(this, QStringLiteral("LabelUsuario"),
                        QStringLiteral("Usuário responsável pela instalação"), TopoLabelUsuario);
  EditUsuario = Campo(this, QStringLiteral("EditUsuario"), TopoEditUsuario);
  LabelSenha = Rotulo(this, QStringLiteral("LabelSenha"), QStringLiteral("Senha"), TopoLabelSenha);
  EditSenha = Campo(this, QStringLiteral("EditSenha"), TopoEditSenha);
  EditSenha->setEchoMode(QLineEdit::Password);
  EditSenha->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }")); // "•"

  // A code typed earlier fills the field only when a code is asked.
  if (FTipoUsuario != 1)
    EditUsuario->setText(CodigoDigitado);
  // The view filters the code field so it sees its keys and its focus before the edit does.
  EditUsuario->installEventFilter(this);
  connect(EditUsuario, &QLineEdit::textChanged, this, &TViewEtapaAutenticacao::Change);
  connect(EditSenha, &QLineEdit::textChanged, this, &TViewEtapaAutenticacao::Change);

  TFrameServidores::AddFrame(*ScrollServidor,
                             TViewFrameServidoresFactory::CreateNew(this, FSessao.Servidor(), true));
  // Placing the fields here makes the layout right before the first show.
  ReposicionarCampos();
}

// The frames are taken out of the box while the box still exists, since children are destroyed
// only after this body.
TViewEtapaAutenticacao::~TViewEtapaAutenticacao() { TFrameServidores::RemoveAllControls(*ScrollServidor); }

void TViewEtapaAutenticacao::ReposicionarCampos() {
  const bool SenhaDoDia = FTipoUsuario == 1;
  LabelUsuario->setVisible(!SenhaDoDia);
  EditUsuario->setVisible(!SenhaDoDia);
  if (SenhaDoDia) {
    setWindowTitle(QStringLiteral("Passo 3 de 6 - Senha do dia para a instalação"));
    LabelSenha->setText(QStringLiteral("Senha do dia"));
    // The password moves up into the code's place. The hidden code label and field keep their
    // positions, and those give the new y.
    LabelSenha->move(LabelSenha->x(), LabelUsuario->y());
    EditSenha->move(EditSenha->x(), EditUsuario->y());
  } else {
    setWindowTitle(QStringLiteral("Passo 3 de 6 - Usuário responsável pela instalação"));
    LabelSenha->setText(QStringLiteral("Senha"));
    // For a code, both return to their own rows, undoing any earlier move.
    LabelSenha->move(LabelSenha->x(), TopoLabelSenha);
    EditSenha->move(EditSenha->x(), TopoEditSenha);
  }
}

void TViewEtapaAutenticacao::showEvent(QShowEvent *Event) {
  TViewEtapa::showEvent(Event);
  // The fields are placed again on every show, not only at construction.
  ReposicionarCampos();
  // A code kept from an earlier visit leaves the password to type.
  const bool SoASenha = FTipoUsuario == 1 || !EditUsuario->text().trimmed().isEmpty();
  (SoASenha ? EditSenha : EditUsuario)->setFocus(Qt::OtherFocusReason);
  // Próximo is updated on entering the step, before anything is typed.
  Change();
}

bool TViewEtapaAutenticacao::GetProsseguir() {
  // The user is cleared first, so a failed attempt keeps none from an earlier one.
  FUsuario.Reset();
  const bool SenhaDoDia = FTipoUsuario == 1;
  TIdentificacao Identificacao;
  Identificacao.SenhaDoDia = SenhaDoDia;
  if (!SenhaDoDia)
    Identificacao.Codigo = EditUsuario->text();
  Identificacao.Senha = EditSenha->text();
  Identificacao.CNPJ = FCNPJ;
  Identificacao.DataServidor = FDataServidor;
  // The call runs through EsperaServidor with the server's IP. The lambda takes its own copies of
  // the session and the identification.
  const TResultadoSessao<TIdentificado> Resultado = EsperaServidor::Executar(
      FSessao.Servidor().IP, [Sessao = FSessao, Identificacao] { return Sessao.Identificar(Identificacao); });
  // CNPJ and server date are kept even when the result fails, so the next attempt sends them.
  FCNPJ = Resultado.Valor().CNPJ; // found once, not asked again
  FDataServidor = Resultado.Valor().DataServidor;
  if (Resultado.Ok()) {
    FUsuario = Resultado.Valor().Usuario;
    return true;
  }
  // On failure the message is shown and the focus returns to the field to retype: the password for
  // the password of the day, the code otherwise.
  Messages::Info(Resultado.Mensagem());
  (SenhaDoDia ? EditSenha : EditUsuario)->setFocus(Qt::OtherFocusReason);
  return false;
}

bool TViewEtapaAutenticacao::eventFilter(QObject *Objeto, QEvent *Evento) {
  if (Objeto == EditUsuario) {
    // true consumes the key, so the edit never receives it.
    if (Evento->type() == QEvent::KeyPress && EditUsuarioKeyPress(*static_cast<QKeyEvent *>(Evento)))
      return true;
    if (Evento->type() == QEvent::FocusIn)
      EditUsuarioEnter();
  }
  return TViewEtapa::eventFilter(Objeto, Evento);
}

// Only characters are filtered: a key that types none (Tab, Backtab, the arrows, Home,
// End, Backspace, Delete, Enter, Escape, a shortcut such as Ctrl+V) keeps its meaning.
bool TViewEtapaAutenticacao::EditUsuarioKeyPress(const QKeyEvent &Tecla) const {
  const QString Texto = Tecla.text();
  // Keys that type nothing, and Ctrl or Alt chords, are never consumed, so a paste is not filtered
  // here.
  if (Texto.isEmpty() || !Texto.at(0).isPrint() ||
      (Tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  // Any other printable text is consumed unless it is a single digit: "a" returns true and is
  // blocked, "7" returns false and is typed.
  return !(Texto.size() == 1 && Texto.at(0) >= QLatin1Char('0') && Texto.at(0) <= QLatin1Char('9'));
}

void TViewEtapaAutenticacao::EditUsuarioEnter() {
  const QString Texto = EditUsuario->text();
  // Asterisks are removed on entering the field unless it holds only "*" with spaces around it:
  // "12*3" becomes "123", while " * " stays.
  if (!Texto.isEmpty() && Texto.trimmed() != QLatin1String("*"))
    EditUsuario->setText(QString(Texto).remove(QLatin1Char('*')));
}

// A user of the system may have an empty password, which an empty field matches: the
// code alone lets them try. The password of the day is never empty.
bool TViewEtapaAutenticacao::GetCanContinue() {
  if (FTipoUsuario == 1)
    return AutenticacaoService::SenhaInformada(true, EditSenha->text());
  // A code of anything but blanks is enough, even with an empty password.
  return !EditUsuario->text().trimmed().isEmpty();
}

// Connected to both fields' textChanged, so Próximo follows every edit.
void TViewEtapaAutenticacao::Change() { emit ProximoHabilitado(GetCanContinue()); }

void TViewEtapaAutenticacao::FocarProximo() { emit FocoProximoSolicitado(); }

bool TViewEtapaAutenticacao::TeclaPressionada(QKeyEvent &Tecla) {
  // Only Return and Enter are handled, and every other key goes to the window.
  if (Tecla.key() != Qt::Key_Return && Tecla.key() != Qt::Key_Enter)
    return false;
  // From the code field, Enter moves to the password and the key is consumed.
  if (FTipoUsuario != 1 && EditUsuario->hasFocus()) {
    EditSenha->setFocus(Qt::OtherFocusReason);
    return true;
  }
  if (EditSenha->hasFocus()) {
    // From the password, Enter only gives Próximo the focus and does not press it.
    FocarProximo();
    return true;
  }
  // Anywhere else, Enter is left for the window.
  return false;
}
