// The actions someone asked to run when a piece of work ends.
#pragma once

#include <functional>
#include <vector>

using TAcoesDeFim = std::vector<std::function<void()>>;

// Runs each action in order; one that raises stops neither the others nor the thread
// that ran the work.
void ExecutarAcoesDeFim(const TAcoesDeFim &Acoes);
