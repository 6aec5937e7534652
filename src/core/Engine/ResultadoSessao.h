// The answer of a move of the installation session (TSessaoInstalacao) that asks a
// server: what it found; or a refusal, the reason the flow cannot go on as the user
// reads it, with the way a front end presents it; or the error that stopped it. A move
// never raises: it runs on a worker, and its answer is looked at on the caller's thread,
// where the session then keeps what was found (its setters). Every answer carries a
// value: on a refusal or an error, what the move learnt on its way (it may be empty).
#pragma once

#include <QString>
#include <exception>
#include <utility>

// How a front end presents a refusal: as Messages::Info, Warning or Error do.
enum class TTipoRecusa { Informacao, Aviso, Erro };

template <typename T> class TResultadoSessao {
public:
  static TResultadoSessao Aceito(T Valor) { return TResultadoSessao(std::move(Valor), {}, {}, {}); }
  static TResultadoSessao Recusado(QString Mensagem, TTipoRecusa Tipo, T Valor = T()) {
    return TResultadoSessao(std::move(Valor), std::move(Mensagem), Tipo, {});
  }
  static TResultadoSessao Falhou(std::exception_ptr Erro, T Valor = T()) {
    return TResultadoSessao(std::move(Valor), {}, {}, std::move(Erro));
  }

  bool Ok() const { return !Falhou() && FMensagem.isEmpty(); }
  bool Recusado() const { return !Falhou() && !FMensagem.isEmpty(); }
  bool Falhou() const { return bool(FErro); }

  const T &Valor() const { return FValor; }
  // The refusal's text and kind (empty when there is none).
  const QString &Mensagem() const { return FMensagem; }
  TTipoRecusa Tipo() const { return FTipo; }
  const std::exception_ptr &Erro() const { return FErro; }
  // Raises the move's error, when there is one, on the caller's thread: where the
  // front end handles errors as if the move had raised it there.
  void LancarErro() const {
    if (FErro)
      std::rethrow_exception(FErro);
  }

private:
  TResultadoSessao(T Valor, QString Mensagem, TTipoRecusa Tipo, std::exception_ptr Erro)
      : FValor(std::move(Valor)), FMensagem(std::move(Mensagem)), FTipo(Tipo), FErro(std::move(Erro)) {}

  T FValor;
  QString FMensagem;
  TTipoRecusa FTipo = TTipoRecusa::Informacao;
  std::exception_ptr FErro;
};
