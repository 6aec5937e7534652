// Views are tested under Qt's offscreen platform, inside one QApplication.
#include "Helper/Fontes.h"
#include "Programa/ExpressoesRegulares.h"
#include "Threading/ThreadDaJanela.h"
#include "ui/Apoio/NaJanela.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  PrepararExpressoesRegulares();
  // The child of a test that draws on the windows platform, prepared as the wizard's is.
  if (NaJanela::EstaNaJanela()) {
    qputenv("QT_QPA_PLATFORM", "windows");
    Fontes::PrepararPlataforma();
  } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication App(argc, argv);
  Fontes::Carregar();
  // A view that waits on a server, the network or the disk on the window's thread fails
  // the test that made it do so.
  TThreadDaJanela::SetAoViolar(
      [](const char *Chamada) { ADD_FAILURE() << Chamada << " was called on the window's thread"; });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
