/*
 * Tells whether the current thread is the QCoreApplication's and calls a replaceable handler when
 * a blocking call is made there. A thread-local flag lets a worker doing the window's work count
 * as the window.
 */
#include "Threading/ThreadDaJanela.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <utility>

namespace {
[[maybe_unused]] void Encerrar(const char *Chamada) {
  qFatal("%s foi chamada na thread da janela: a janela para de responder enquanto espera", Chamada);
}

#ifdef NDEBUG
// In release builds the handler starts as nullptr, so ExigirFora does nothing. Debug builds start
// with Encerrar, which ends the process.
std::atomic<TThreadDaJanela::TAoViolar> AoViolar{nullptr};
#else
std::atomic<TThreadDaJanela::TAoViolar> AoViolar{&Encerrar};
#endif

thread_local bool TrabalhoDaJanela = false;
} // namespace

bool TThreadDaJanela::Atual() {
  const QCoreApplication *App = QCoreApplication::instance();
  return App && App->thread() == QThread::currentThread();
}

void TThreadDaJanela::ExigirFora(const char *Chamada) {
  const TAoViolar Acao = AoViolar.load();
  // The handler is loaded once, so a concurrent SetAoViolar cannot change it between the test and
  // the call.
  if (Acao && Atual())
    Acao(Chamada);
}

void TThreadDaJanela::SetAoViolar(TAoViolar Acao) { AoViolar.store(Acao); }

bool TThreadDaJanela::EmNomeDaJanela() {
  return !QCoreApplication::instance() || Atual() || TrabalhoDaJanela;
}

// Keeps the previous flag so that nested guards restore it in turn instead of clearing it early.
TThreadDaJanela::TTrabalhoDaJanela::TTrabalhoDaJanela() : FAnterior(std::exchange(TrabalhoDaJanela, true)) {}

TThreadDaJanela::TTrabalhoDaJanela::~TTrabalhoDaJanela() { TrabalhoDaJanela = FAnterior; }
