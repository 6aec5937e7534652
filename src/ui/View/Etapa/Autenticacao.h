// Third step: identifies the person responsible for the installation, either by a user
// code and password checked against the store's user table (type 0), or by the
// password of the day of the branch's tax number and the server's date (type 1): the
// session's identification (TSessaoInstalacao::Identificar), asked on the worker pool
// (EsperaServidor), never on the window's thread.
#pragma once

#include "Engine/SessaoInstalacao.h"
#include "View/Etapa.h"

#include <QDateTime>

class QLabel;
class QLineEdit;
class TScrollBox;

class TViewEtapaAutenticacao : public TViewEtapa {
  Q_OBJECT
public:
  // Sessao: the wizard's, with the chosen server. CodigoDigitado: the user code typed at
  // an earlier visit, shown again.
  TViewEtapaAutenticacao(QWidget *AOwner, const TSessaoInstalacao &Sessao, qint32 TipoUsuario,
                         const QString &CodigoDigitado = QString());
  ~TViewEtapaAutenticacao() override;

  // Checks the typed data; shows its own message and answers false when it is refused.
  // Server errors propagate to the wizard. The tax number and date of the password of
  // the day, once found, are not asked again at the next attempt.
  bool GetProsseguir() override;
  // Próximo can move on: a user code and a password typed (type 0), a password of the
  // day typed (type 1).
  bool GetCanContinue() override;
  const TUsuario &Usuario() const { return FUsuario; }
  qint32 TipoUsuario() const { return FTipoUsuario; }
  const QString &CNPJ() const { return FCNPJ; }
  const QDateTime &DataServidor() const { return FDataServidor; }

  bool TeclaPressionada(QKeyEvent &Tecla) override;

  QLabel *LabelServidor = nullptr;
  TScrollBox *ScrollServidor = nullptr;
  QLabel *LabelUsuario = nullptr;
  QLineEdit *EditUsuario = nullptr;
  QLabel *LabelSenha = nullptr;
  QLineEdit *EditSenha = nullptr;

protected:
  void showEvent(QShowEvent *Event) override;
  bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
  void ReposicionarCampos();
  bool EditUsuarioKeyPress(const QKeyEvent &Tecla) const; // true: the key is discarded
  void EditUsuarioEnter();
  void Change();
  void FocarProximo();

  TSessaoInstalacao FSessao;
  TUsuario FUsuario;
  QString FCNPJ;
  QDateTime FDataServidor;
  qint32 FTipoUsuario = 0;
};
