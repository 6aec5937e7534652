// A view's call to a server: the call runs as TEspera::Executar runs it (on the worker
// pool, the window painting and its input held meanwhile), and when it ends because the
// connection ran out of time (a server that stopped answering, a host that vanished),
// the error says so with the server's address, so that the user knows what was waited
// for. Each view hands it one call of a service.
#pragma once

#include "Exceptions.h"
#include "Helper/Espera.h"

#include <QString>
#include <type_traits>

class TEntradaRetida;
struct TServidor;

namespace EsperaServidor {

// True when the client library gave up waiting for the server's answer.
bool SemRespostaNoTempo(const EDAError &Erro);
// The message of such an error, naming Servidor.
QString MensagemSemResposta(const QString &Servidor, const EDAError &Erro);

// A move of the installation session answers its error rather than raising it
// (TResultadoSessao): it is raised here, and told as one the call raised.
template <typename F>
auto Executar(const QString &Servidor, F Trabalho, TEntradaRetida *Retida = nullptr) -> decltype(Trabalho()) {
  try {
    if constexpr (std::is_void_v<decltype(Trabalho())>) {
      TEspera::Executar(std::move(Trabalho), Retida);
    } else {
      auto Resultado = TEspera::Executar(std::move(Trabalho), Retida);
      if constexpr (requires { Resultado.LancarErro(); })
        Resultado.LancarErro();
      return Resultado;
    }
  } catch (const EDAError &Erro) {
    if (SemRespostaNoTempo(Erro))
      throw Exception(MensagemSemResposta(Servidor, Erro));
    throw;
  }
}

// The session's check of a chosen server (TSessaoInstalacao::ValidarServidor) as the
// server steps ask it: waited for as above, then its reason, when there is one, shown as
// a warning.
bool ServidorValido(const TServidor &Servidor);

} // namespace EsperaServidor
