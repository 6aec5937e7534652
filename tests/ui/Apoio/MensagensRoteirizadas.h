// A Messages presenter for view tests: it records every message and answers each
// confirmation with the next scripted answer. Installed for the life of the object.
#pragma once

#include "Service/Messages.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <memory>

class TMensagensRoteirizadas {
public:
  enum class TTipo { Confirm, Error, Info, Warning };
  struct TMensagem {
    TTipo Tipo;
    QString Texto;
    bool DefaultYes = false;
  };

  TMensagensRoteirizadas();
  ~TMensagensRoteirizadas();

  // Answers for the next confirmations, in order.
  void Responder(std::initializer_list<bool> Respostas);
  QList<TMensagem> Mensagens() const;
  QStringList Textos(TTipo Tipo) const;
  int Quantidade() const;
  int RespostasPendentes() const;
  void Limpar();

private:
  class TPresenter;
  std::shared_ptr<TPresenter> FPresenter;
  std::shared_ptr<IMessagePresenter> FAnterior;
};
