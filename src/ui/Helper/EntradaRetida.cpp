#include "Helper/EntradaRetida.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QWidget>

namespace {
struct TSaida {
  QPointer<QWidget> Janela;
  QPointer<QWidget> Fechar;
};
QList<TSaida> Saidas; // of the user-interface thread only

bool Escape(QEvent *Evento) {
  switch (Evento->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::ShortcutOverride:
    return static_cast<QKeyEvent *>(Evento)->key() == Qt::Key_Escape;
  default:
    return false;
  }
}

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

void TEntradaRetida::SaidaSempreAtendida(QWidget *Janela, QWidget *Fechar) {
  Saidas.removeIf([](const TSaida &S) { return !S.Janela; });
  Saidas.append(TSaida{Janela, Fechar});
}

void TEntradaRetida::Iniciar() {
  FRetendo = true;
  FModalAoIniciar = QApplication::activeModalWidget();
  qApp->installEventFilter(this);
}

void TEntradaRetida::Terminar() {
  qApp->removeEventFilter(this);
  FRetendo = false;
}

bool TEntradaRetida::Atendida(QObject *Objeto, QEvent *Evento) const {
  auto *Alvo = qobject_cast<QWidget *>(Objeto);
  if (!Alvo)
    return false;
  QWidget *Modal = QApplication::activeModalWidget();
  if (Modal && Modal != FModalAoIniciar && Alvo->window() == Modal)
    return true;
  for (const TSaida &S : Saidas) {
    if (!S.Janela)
      continue;
    if (Alvo == S.Fechar || (Alvo == S.Janela && Evento->type() == QEvent::Close) ||
        (Alvo->window() == S.Janela && Escape(Evento)))
      return true;
  }
  return false;
}

bool TEntradaRetida::eventFilter(QObject *Objeto, QEvent *Evento) {
  if (!FRetendo || !EntradaDoUsuario(Evento->type()) || Atendida(Objeto, Evento))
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
