#include "Dialogos/LoginServidor.h"

#include "Exceptions.h"
#include "Helper/Espera.h"
#include "Helper/Fontes.h"
#include "Helper/TratamentoErros.h"
#include "Service/ConnectionParam.h"
#include "Service/Database.h"
#include "Service/Messages.h"
#include "View/Componentes/Painel.h"
#include "View/Cores.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <utility>

TViewLoginServidor::TViewLoginServidor(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(QStringLiteral("Login Servidor"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(243, 170);
  setFont(Fontes::Tahoma(12));
  setAutoFillBackground(true);
  QPalette Paleta = palette();
  Paleta.setColor(QPalette::Window, Cores::Branco);
  setPalette(Paleta);

  auto *Servidor = new QLabel(QStringLiteral("Servidor:"), this);
  Servidor->setFont(Fontes::Tahoma(16, true));
  Servidor->setGeometry(12, 12, 80, 20);
  lblServidor = new QLabel(this);
  lblServidor->setObjectName(QStringLiteral("lblServidor"));
  lblServidor->setFont(Fontes::Tahoma(16));
  lblServidor->setGeometry(94, 12, 143, 20);

  auto *Usuario = new QLabel(QStringLiteral("Usuário:"), this);
  Usuario->setGeometry(12, 50, 56, 15);
  edtUsuario = new QLineEdit(QStringLiteral("root"), this);
  edtUsuario->setGeometry(70, 46, 159, 21);
  auto *Senha = new QLabel(QStringLiteral("Senha:"), this);
  Senha->setGeometry(12, 81, 56, 15);
  edtSenha = new QLineEdit(this);
  edtSenha->setGeometry(70, 77, 159, 21);
  edtSenha->setEchoMode(QLineEdit::Password);
  edtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

  auto *Barra = new TPainel(this, Cores::FaceBotao);
  Barra->setGeometry(0, 170 - 50, 243, 50);
  btnConectar = new QPushButton(QStringLiteral("Conectar"), Barra);
  btnConectar->setGeometry(243 - 12 - 75 - 6 - 75, 13, 75, 25);
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), Barra);
  btnCancelar->setGeometry(243 - 12 - 75, 13, 75, 25);
  btnConectar->setAutoDefault(false);
  btnCancelar->setAutoDefault(false);
  setTabOrder(edtUsuario, edtSenha);
  setTabOrder(edtSenha, btnConectar);
  setTabOrder(btnConectar, btnCancelar);

  connect(btnConectar, &QPushButton::clicked, this, &TViewLoginServidor::btnConectarClick);
  connect(btnCancelar, &QPushButton::clicked, this, &TViewLoginServidor::btnCancelarClick);
  qApp->installEventFilter(this);
  if (QScreen *Tela = QGuiApplication::primaryScreen())
    move(Tela->availableGeometry().center() - rect().center());
}

void TViewLoginServidor::SetServidor(const QString &Servidor) {
  FServidor = Servidor;
  lblServidor->setText(Servidor);
}

void TViewLoginServidor::btnConectarClick() {
  if (edtUsuario->text().trimmed().isEmpty()) {
    Messages::Warning(QStringLiteral("Digite o usuário."));
    edtUsuario->setFocus();
    return;
  }
  if (edtSenha->text().trimmed().isEmpty()) {
    Messages::Warning(QStringLiteral("Digite a senha."));
    edtSenha->setFocus();
    return;
  }
  btnConectar->setEnabled(false);
  btnCancelar->setEnabled(false);
  TratarExcecoes([this] { Conectar(); });
  btnConectar->setEnabled(true);
  btnCancelar->setEnabled(true);
}

void TViewLoginServidor::Conectar() {
  const IConnectionParamPtr Param =
      TConnectionParam::Get(FServidor, QStringLiteral("atualizador"), edtUsuario->text(), edtSenha->text());
  const auto [Conectou, Mensagem] = TEspera::Executar([Param] {
    qint32 Codigo = 0;
    QString Texto;
    const bool Aberta = TDatabase::TryConnection(Param, Codigo, Texto);
    return std::pair(Aberta, Texto);
  });
  if (!Conectou) {
    edtUsuario->setFocus();
    throw Exception(Mensagem);
  }
  accept();
}

void TViewLoginServidor::btnCancelarClick() { reject(); }

bool TViewLoginServidor::FormKeyPress(QObject *Objeto, int Tecla) {
  if (Tecla == Qt::Key_Escape) {
    btnCancelar->click();
    return true;
  }
  if (Tecla != Qt::Key_Return && Tecla != Qt::Key_Enter)
    return false;
  if (auto *Botao = qobject_cast<QPushButton *>(Objeto)) {
    Botao->click();
    return true;
  }
  focusNextChild();
  if (Objeto == edtSenha)
    btnConectar->click();
  return true;
}

bool TViewLoginServidor::eventFilter(QObject *Objeto, QEvent *Evento) {
  // The form sees the keys before its controls.
  if (Evento->type() == QEvent::KeyPress) {
    auto *Alvo = qobject_cast<QWidget *>(Objeto);
    if (Alvo && Alvo->window() == this && FormKeyPress(Objeto, static_cast<QKeyEvent *>(Evento)->key()))
      return true;
  }
  return QDialog::eventFilter(Objeto, Evento);
}

TViewLoginServidorResult TViewLoginServidor::Execute(QWidget *Owner, const QString &Servidor) {
  TViewLoginServidor Dialogo(Owner);
  Dialogo.SetServidor(Servidor);
  if (Dialogo.exec() != QDialog::Accepted)
    return {};
  return {true, Dialogo.edtUsuario->text(), Dialogo.edtSenha->text()};
}
