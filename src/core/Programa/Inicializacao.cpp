#include "Programa/Inicializacao.h"

#include "Helper/Configuracao.h"
#include "Helper/Instalador.h"
#include "Platform.h"

TInicio DecidirInicio() {
  // The DesktopUsuario tag is added by the relaunch below, so its presence, or a debugger, means
  // the wizard opens here.
  if (!TConfiguracao::DesktopUsuario().isEmpty() || IsDebuggerPresent())
    return TInicio::AbrirAssistente;
  IniciarAplicacaoComTratamentoAreaTrabalhoUsuarioNaoAdministrador();
  return TInicio::Relancado;
}

void IniciarAplicacaoComTratamentoAreaTrabalhoUsuarioNaoAdministrador() {
  // The path is captured before elevation and appended as a tag, e.g.
  // <DesktopUsuario>path</DesktopUsuario>.
  const QString DesktopUsuario =
      QStringLiteral("<DesktopUsuario>") + GetDesktopPath() + QStringLiteral("</DesktopUsuario>");
  const QString Parameters = TConfiguracao::AllParameters() + DesktopUsuario;
  RunAsAdmin(QString::fromStdString(Platform::Get().ExecutablePath()), Parameters);
}
