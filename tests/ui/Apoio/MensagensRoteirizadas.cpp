/*
 * Installs a recording message presenter for the lifetime of a test. Every message is stored with
 * its kind, and confirmations take their answers in order from a queue that the test fills with
 * Responder. A mutex guards both lists. The destructor puts the previous presenter back and fails
 * the test if any answers were left unused.
 */
#include "ui/Apoio/MensagensRoteirizadas.h"

#include <QMutexLocker>
#include <gtest/gtest.h>

class TMensagensRoteirizadas::TPresenter final : public IMessagePresenter {
public:
  bool Confirm(const QString &Value, bool DefaultYes) override {
    QMutexLocker Guard(&Lock);
    Mensagens.append({TTipo::Confirm, Value, DefaultYes});
    // An unscripted confirmation is still recorded, then fails the test and answers false.
    if (Respostas.isEmpty()) {
      ADD_FAILURE() << "unexpected confirmation: " << Value.toStdString();
      return false;
    }
    return Respostas.takeFirst();
  }
  void Error(const QString &Value) override { Gravar(TTipo::Error, Value); }
  void Info(const QString &Value) override { Gravar(TTipo::Info, Value); }
  void Warning(const QString &Value) override { Gravar(TTipo::Warning, Value); }

  void Gravar(TTipo Tipo, const QString &Value) {
    QMutexLocker Guard(&Lock);
    Mensagens.append({Tipo, Value, false});
  }

  mutable QMutex Lock;
  QList<TMensagem> Mensagens;
  QList<bool> Respostas;
};

TMensagensRoteirizadas::TMensagensRoteirizadas() : FPresenter(std::make_shared<TPresenter>()) {
  FAnterior = Messages::SetPresenter(FPresenter);
}

TMensagensRoteirizadas::~TMensagensRoteirizadas() {
  Messages::SetPresenter(FAnterior);
  EXPECT_EQ(RespostasPendentes(), 0) << "scripted answers left unused";
}

void TMensagensRoteirizadas::Responder(std::initializer_list<bool> Respostas) {
  QMutexLocker Guard(&FPresenter->Lock);
  FPresenter->Respostas.append(QList<bool>(Respostas));
}

QList<TMensagensRoteirizadas::TMensagem> TMensagensRoteirizadas::Mensagens() const {
  QMutexLocker Guard(&FPresenter->Lock);
  // Returns a copy, so callers such as Textos and Quantidade read it without holding the lock.
  return FPresenter->Mensagens;
}

QStringList TMensagensRoteirizadas::Textos(TTipo Tipo) const {
  QStringList Resultado;
  for (const TMensagem &M : Mensagens()) {
    if (M.Tipo == Tipo)
      Resultado.append(M.Texto);
  }
  return Resultado;
}

int TMensagensRoteirizadas::Quantidade() const { return int(Mensagens().size()); }

int TMensagensRoteirizadas::RespostasPendentes() const {
  QMutexLocker Guard(&FPresenter->Lock);
  return int(FPresenter->Respostas.size());
}

void TMensagensRoteirizadas::Limpar() {
  QMutexLocker Guard(&FPresenter->Lock);
  // Only the recorded messages are cleared; scripted answers stay queued.
  FPresenter->Mensagens.clear();
}
