// The wizard's general error handling for user actions: a silent abort (EAbort) is
// ignored, any other error is shown with its text in an error message.
#pragma once

#include <functional>

void TratarExcecoes(const std::function<void()> &Acao);
