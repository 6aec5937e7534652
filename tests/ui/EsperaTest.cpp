// The one way the user interface waits: the work runs on the worker pool, its end
// comes back to a QObject on this thread, and never to one that is gone.
#include "Helper/Espera.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <future>
#include <thread>

namespace {

TEST(Espera, ExecutarRodaForaDestaThreadEDevolveOResultadoOuOErro) {
  const std::thread::id Aqui = std::this_thread::get_id();
  EXPECT_NE(TEspera::Executar([] { return std::this_thread::get_id(); }), Aqui);
  EXPECT_EQ(TEspera::Executar([] { return 42; }), 42);
  EXPECT_THROW(TEspera::Executar([] { throw EInOutError(QStringLiteral("disco")); }), EInOutError);
}

TEST(Espera, ORetornoChegaNestaThreadESoAUmContextoQueAindaExiste) {
  std::promise<void> Solta;
  const std::shared_future<void> Sinal = Solta.get_future().share();
  const ITaskPtr Tarefa = TTask::Run([Sinal] { Sinal.wait(); });
  bool ChamadoNoQueSeFoi = false;
  auto *QueSeFoi = new QObject;
  TEspera::AoTerminar(Tarefa, QueSeFoi, [&] { ChamadoNoQueSeFoi = true; });
  std::thread::id Onde;
  QObject Vivo;
  TEspera::AoTerminar(Tarefa, &Vivo, [&] { Onde = std::this_thread::get_id(); });
  delete QueSeFoi;
  Solta.set_value();
  TEspera::Aguardar(Tarefa);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ChamadoNoQueSeFoi);
  EXPECT_EQ(Onde, std::this_thread::get_id());

  // A task that has already ended still answers through the queue, never at once.
  bool Depois = false;
  TEspera::AoTerminar(Tarefa, &Vivo, [&] { Depois = true; });
  EXPECT_FALSE(Depois);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Depois);
}

} // namespace
