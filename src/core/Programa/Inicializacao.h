// The start-up decision of the wizard: the first process, started by the user, only
// relaunches the program elevated with the user's desktop folder; the elevated copy
// (or a process under a debugger) opens the wizard.
#pragma once

enum class TInicio {
  AbrirAssistente, // create the wizard window and run it in this process
  Relancado        // an elevated copy was asked for; this process ends
};

// Reads the command-line tags and, when the wizard does not open here, relaunches.
TInicio DecidirInicio();

// Starts the running program elevated with all of its parameters followed by
// "<DesktopUsuario>" + the user's desktop folder + "</DesktopUsuario>". The result of
// the launch is ignored: when elevation is refused nothing opens.
void IniciarAplicacaoComTratamentoAreaTrabalhoUsuarioNaoAdministrador();
