/*
 * Runs an action, showing any error it raises in an error box, except a silent abort.
 */
#include "Helper/TratamentoErros.h"

#include "Exceptions.h"
#include "Service/Messages.h"
#include "Textos/MensagensConexao.h"

void TratarExcecoes(const std::function<void()> &Acao) {
  try {
    Acao();
  } catch (const EAbort &) {
  } catch (const EDAError &Erro) {
    Messages::Error(TMensagensConexao::Erro(Erro)); // the client library's English only as a detail
  } catch (const std::exception &Erro) {
    // Anything not derived from std::exception passes on uncaught.
    Messages::Error(ExceptionMessage(Erro));
  }
}
