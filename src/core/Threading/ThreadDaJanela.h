// Calls that can wait long on a server, the network or the disk (a connection, the
// probe of a host, a walk over the drives or through a folder) check here that they are
// not made on the window's thread: a window that waits on them stops painting and
// answering until they end. Core has no window; a front end with one runs it on the
// thread of its QCoreApplication, and the command-line programs have none, so nothing
// is checked there.
//
// What such a call on the window's thread does is the program's choice: a debug build
// ends at once with the call's name; the view tests fail the test that made it; a
// release build goes on.
#pragma once

class TThreadDaJanela {
public:
  TThreadDaJanela() = delete;

  using TAoViolar = void (*)(const char *Chamada);

  // True on the thread of the QCoreApplication, when there is one.
  static bool Atual();
  // Called first thing by a call that may block: Chamada names it.
  static void ExigirFora(const char *Chamada);
  // What a call on the window's thread does from now on; nullptr: nothing.
  static void SetAoViolar(TAoViolar Acao);

  // True on the window's thread, and on a worker while it does work that the window's
  // thread handed it and waits for (TEspera); also where there is no QCoreApplication
  // (the command-line programs). The retail library ties its recovery of a connection (a
  // second attempt, a query run again after a lost connection, the data-access log) to
  // the main thread: the work a view hands to a worker keeps those rules.
  static bool EmNomeDaJanela();

  // Marks the current thread as doing the window's work while it lives.
  class TTrabalhoDaJanela {
  public:
    TTrabalhoDaJanela();
    ~TTrabalhoDaJanela();
    TTrabalhoDaJanela(const TTrabalhoDaJanela &) = delete;
    TTrabalhoDaJanela &operator=(const TTrabalhoDaJanela &) = delete;

  private:
    bool FAnterior;
  };
};
