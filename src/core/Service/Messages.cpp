/*
 * Keeps one process-wide presenter behind a mutex and forwards each message to it. The static
 * calls copy the shared pointer under the lock and call the presenter outside it. A presenter
 * replaced meanwhile therefore stays alive until its call returns, and presenter calls are not
 * serialized here. Until a front end installs one, messages go to a console presenter without a
 * program name.
 */
#include "Service/Messages.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace {
QMutex PresenterLock;
// The function-local static is created on first use, so the console default exists before any
// SetPresenter.
std::shared_ptr<IMessagePresenter> &CurrentPresenter() {
  static std::shared_ptr<IMessagePresenter> Instance = std::make_shared<TConsoleMessagePresenter>();
  return Instance;
}
} // namespace

std::shared_ptr<IMessagePresenter> Messages::SetPresenter(std::shared_ptr<IMessagePresenter> Presenter) {
  QMutexLocker Guard(&PresenterLock);
  std::shared_ptr<IMessagePresenter> Previous = CurrentPresenter();
  // A null argument restores a console presenter, so Presenter never returns null.
  CurrentPresenter() = Presenter ? std::move(Presenter) : std::make_shared<TConsoleMessagePresenter>();
  return Previous;
}

std::shared_ptr<IMessagePresenter> Messages::Presenter() {
  QMutexLocker Guard(&PresenterLock);
  return CurrentPresenter();
}

bool Messages::Confirm(const QString &Value, bool DefaultYes) {
  return Presenter()->Confirm(Value, DefaultYes);
}
void Messages::Error(const QString &Value) { Presenter()->Error(Value); }
void Messages::Info(const QString &Value) { Presenter()->Info(Value); }
void Messages::Warning(const QString &Value) { Presenter()->Warning(Value); }

void TConsoleMessagePresenter::Escrever(const QString &Caption, const QString &Value) const {
  const QString Prefixo = FPrograma.isEmpty() ? QString() : FPrograma + QStringLiteral(": ");
  // With the program name kapinst the line reads "kapinst: Erro: text"; without a name the prefix
  // is left out. The flush makes the line appear at once.
  const QByteArray Linha = (Prefixo + Caption + QStringLiteral(": ") + Value + QLatin1Char('\n')).toUtf8();
  std::fputs(Linha.constData(), stderr);
  std::fflush(stderr);
}

// Nothing is read from the console: the question is written and its default given back.
bool TConsoleMessagePresenter::Confirm(const QString &Value, bool DefaultYes) {
  Escrever(Messages::CaptionConfirm, Value);
  return DefaultYes;
}
void TConsoleMessagePresenter::Error(const QString &Value) { Escrever(Messages::CaptionError, Value); }
void TConsoleMessagePresenter::Info(const QString &Value) { Escrever(Messages::CaptionInfo, Value); }
void TConsoleMessagePresenter::Warning(const QString &Value) { Escrever(Messages::CaptionWarning, Value); }
