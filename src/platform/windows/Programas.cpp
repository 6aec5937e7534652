/*
 * Starts a program suspended and without a window, puts it into a job object before it runs so
 * that whatever it starts is held too, then waits up to a limit. The result says whether it could
 * not start, ended with an exit code, was stopped for not answering, or left no readable exit
 * code.
 */
#include "windows/Programas.h"

#include "Manipulador.h"
#include "windows/Texto.h"

#include <windows.h>

namespace Platform {

TFimDoPrograma ExecutarEsperando(const std::string &Programa, const std::string &Argumentos,
                                 const std::string &Nome, int LimiteMs) {
  using C = TFimDoPrograma::TComo;
  TFimDoPrograma Fim = TFimDoPrograma::De(C::NaoIniciado, 0, Nome, LimiteMs);
  const std::wstring Caminho = Largo(Programa);
  std::wstring Linha = L"\"" + Caminho + L"\"" + (Argumentos.empty() ? L"" : L" " + Largo(Argumentos));
  // A job holds whatever the program starts: terminating the job ends them all.
  const TManipulador Trabalho(CreateJobObjectW(nullptr, nullptr));
  STARTUPINFOW Inicio{};
  Inicio.cb = sizeof(Inicio);
  PROCESS_INFORMATION Processo{};
  // Created suspended so that it joins the job before it can start any child; a child started at
  // once could fall outside the job and survive the termination.
  if (!CreateProcessW(Caminho.c_str(), Linha.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &Inicio, &Processo)) {
    Fim.Valor = int(GetLastError());
    return Fim;
  }
  const TManipulador Fio(Processo.hThread);
  const TManipulador Executando(Processo.hProcess);
  const bool NoTrabalho = Trabalho && AssignProcessToJobObject(Trabalho.Valor(), Executando.Valor());
  ResumeThread(Fio.Valor());
  // A timeout or a failed wait terminates the whole job, or only the process when the job could
  // not be made or joined; the short wait gives it time to end before the handles close.
  if (WaitForSingleObject(Executando.Valor(), DWORD(LimiteMs)) != WAIT_OBJECT_0) {
    if (!NoTrabalho || !TerminateJobObject(Trabalho.Valor(), 1))
      TerminateProcess(Executando.Valor(), 1);
    WaitForSingleObject(Executando.Valor(), 5000);
    Fim.Como = C::SemResposta;
    return Fim;
  }
  DWORD Saida = 0;
  if (!GetExitCodeProcess(Executando.Valor(), &Saida)) {
    Fim.Como = C::Interrompido;
    Fim.Valor = int(GetLastError());
    return Fim;
  }
  Fim.Como = C::Terminou;
  Fim.Valor = int(Saida);
  return Fim;
}

} // namespace Platform
