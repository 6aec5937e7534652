/*
 * Implements the message presenter with modal QMessageBox dialogs, each built and run inside a
 * Synchronize call and parented to the active window. Confirm also gives the buttons Portuguese
 * labels and installs a filter that blocks Escape and closing, so only Yes or No ends it.
 */
#include "Service/MessageBoxPresenter.h"

#include "Threading/Synchronize.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {
// A confirmation is answered with Yes or No only: Escape and the close box do nothing.
class TSomenteSimNao final : public QObject {
public:
  using QObject::QObject;

protected:
  // Returning true swallows the event; ignoring the Close event first keeps the box open.
  bool eventFilter(QObject *Objeto, QEvent *Evento) override {
    if (Evento->type() == QEvent::Close) {
      Evento->ignore();
      return true;
    }
    if (Evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(Evento)->key() == Qt::Key_Escape)
      return true;
    return QObject::eventFilter(Objeto, Evento);
  }
};

QString Texto(const QString &Value) {
  QString Resultado = Value;
  // Windows line breaks written as \r\n become single breaks in the box.
  Resultado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return Resultado;
}
} // namespace

bool TMessageBoxPresenter::Confirm(const QString &Value, bool DefaultYes) {
  bool Sim = false;
  Synchronize([&] {
    QMessageBox Caixa(QMessageBox::Question, Messages::CaptionConfirm, Texto(Value),
                      QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    Caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    Caixa.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    Caixa.setDefaultButton(DefaultYes ? QMessageBox::Yes : QMessageBox::No);
    // The filter lives on the stack until exec returns, so it outlasts its use on the box.
    TSomenteSimNao Filtro;
    Caixa.installEventFilter(&Filtro);
    Sim = Caixa.exec() == QMessageBox::Yes;
  });
  return Sim;
}

void TMessageBoxPresenter::Mostrar(QMessageBox::Icon Icone, const QString &Caption, const QString &Value) {
  Synchronize([&] {
    // No default button is set; Ok is the only button.
    QMessageBox Caixa(Icone, Caption, Texto(Value), QMessageBox::Ok, QApplication::activeWindow());
    Caixa.exec();
  });
}

void TMessageBoxPresenter::Error(const QString &Value) {
  Mostrar(QMessageBox::Critical, Messages::CaptionError, Value);
}
void TMessageBoxPresenter::Info(const QString &Value) {
  Mostrar(QMessageBox::Information, Messages::CaptionInfo, Value);
}
void TMessageBoxPresenter::Warning(const QString &Value) {
  Mostrar(QMessageBox::Warning, Messages::CaptionWarning, Value);
}
