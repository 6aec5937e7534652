// The per-user runtime folder (XDG_RUNTIME_DIR) of the running process. The elevated
// wizard runs as another user than the desktop's, with the desktop user's folder (or
// none) in its environment; Qt then warns on every start and falls back on its own.
#pragma once

#include <string>

namespace Platform {

// Points XDG_RUNTIME_DIR at a private folder of the running user (mode 0700, owned by
// it, not a link): the one given when it is such a folder, else /run/user/UID, else
// one made under the temporary folder. A Wayland display named relative to the
// previous folder is named by its full path first, so the window still reaches it.
// Answers the folder; empty when none could be had (the variable is then unchanged).
std::string PrepararPastaDeExecucao();

} // namespace Platform
