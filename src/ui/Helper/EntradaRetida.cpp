#include "Helper/EntradaRetida.h"

#include <QApplication>
#include <QWidget>

namespace {
bool EntradaDoUsuario(QEvent::Type Tipo) {
  switch (Tipo) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::ShortcutOverride:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::Wheel:
  case QEvent::ContextMenu:
  case QEvent::Close:
    return true;
  default:
    return false;
  }
}
} // namespace

// The input is handed on through the event queue, so it is handled once the step's
// action that made this object has returned, like input that arrived after it.
TEntradaRetida::~TEntradaRetida() {
  for (TRetido &R : FRetidos) {
    if (!R.Destino)
      continue;
    if (!R.Evento) {
      // A close is asked the way the window system asks it, so that the window's own
      // confirmation runs and an accepted close really closes.
      QMetaObject::invokeMethod(R.Destino.data(), "close", Qt::QueuedConnection);
      continue;
    }
    QCoreApplication::postEvent(R.Destino.data(), R.Evento.release());
  }
}

void TEntradaRetida::Iniciar() {
  FRetendo = true;
  qApp->installEventFilter(this);
}

void TEntradaRetida::Terminar() {
  qApp->removeEventFilter(this);
  FRetendo = false;
}

bool TEntradaRetida::eventFilter(QObject *Objeto, QEvent *Evento) {
  if (!FRetendo || !EntradaDoUsuario(Evento->type()))
    return QObject::eventFilter(Objeto, Evento);
  if (Evento->type() == QEvent::Close) {
    auto *Janela = qobject_cast<QWidget *>(Objeto);
    if (!Janela || !Janela->isWindow())
      return QObject::eventFilter(Objeto, Evento);
    Evento->ignore(); // the window stays open until the request is handed on
    FRetidos.push_back({Objeto, nullptr});
    return true;
  }
  // Shortcut checks come again with the key press when it is handed on.
  if (Evento->type() != QEvent::ShortcutOverride)
    FRetidos.push_back({Objeto, std::unique_ptr<QEvent>(Evento->clone())});
  return true;
}
