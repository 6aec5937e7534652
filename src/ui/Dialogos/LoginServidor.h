// The small dialog that asks for a database user and password when a server refuses
// the system's default credentials.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

struct TViewLoginServidorResult {
  bool Sucesso = false;
  QString Usuario;
  QString Senha;
};

class TViewLoginServidor : public QDialog {
  Q_OBJECT
public:
  explicit TViewLoginServidor(QWidget *Owner = nullptr);

  // Asks for the credentials of Servidor; Sucesso when they opened a connection.
  static TViewLoginServidorResult Execute(QWidget *Owner, const QString &Servidor);

  void SetServidor(const QString &Servidor);
  void btnConectarClick();
  void btnCancelarClick();

  QLabel *lblServidor = nullptr;
  QLineEdit *edtUsuario = nullptr;
  QLineEdit *edtSenha = nullptr;
  QPushButton *btnConectar = nullptr;
  QPushButton *btnCancelar = nullptr;

protected:
  bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
  void Conectar();
  bool FormKeyPress(QObject *Objeto, int Tecla);

  QString FServidor;
};
