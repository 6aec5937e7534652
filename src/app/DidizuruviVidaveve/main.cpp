// The wizard's entry: the process started by the user only relaunches the program
// elevated with the user's desktop folder; the elevated copy opens the wizard window
// and runs the message loop until that window closes.
#include "Dialogos/UMensagemPerdaConexaoServidorLib.h"
#include "Helper/Fontes.h"
#include "PastaDeExecucao.h"
#include "Programa/ExpressoesRegulares.h"
#include "Programa/Inicializacao.h"
#include "Programa/InstanciaUnica.h"
#include "Service/MessageBoxPresenter.h"
#include "Service/Messages.h"
#include "View/Principal.h"

#include <QApplication>
#include <QStandardPaths>
#include <memory>

namespace {
int IniciarAplicacao(int argc, char **argv) {
  // Before Qt looks at it: the elevated copy inherits the desktop user's folder.
  Platform::PrepararPastaDeExecucao();
  Fontes::PrepararPlataforma();
  QApplication Aplicacao(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Duvovararo do Vodirivor"));
  Fontes::Carregar();
  Messages::SetPresenter(std::make_shared<TMessageBoxPresenter>());
  TInstanciaUnica Instancia(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                            QStringLiteral("DidizuruviVidaveve"));
  if (!Instancia.Adquirir()) {
    Messages::Warning(TInstanciaUnica::MensagemJaEmExecucao);
    return 0;
  }
  TFMensagemPerdaConexaoServidorLib::Instalar();
  TViewPrincipal Principal;
  if (Principal.SistemaRecusado())
    return 0;
  Principal.show();
  return QApplication::exec();
}
} // namespace

int main(int argc, char **argv) {
  PrepararExpressoesRegulares();
  if (DecidirInicio() == TInicio::Relancado)
    return 0;
  return IniciarAplicacao(argc, argv);
}
