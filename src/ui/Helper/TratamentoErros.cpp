#include "Helper/TratamentoErros.h"

#include "Exceptions.h"
#include "Service/Messages.h"

void TratarExcecoes(const std::function<void()> &Acao) {
  try {
    Acao();
  } catch (const EAbort &) {
  } catch (const std::exception &Erro) {
    Messages::Error(ExceptionMessage(Erro));
  }
}
