// The computer's own IPv4 addresses, answered the way Windows answers a program that
// resolves its own host name (the machine's interface addresses).
#pragma once

#include "Platform.h"

#include <string>
#include <vector>

namespace Platform {

// Resolvidos: what the resolver gives for the host name, in its order. Kept as they
// are, unless every one of them is a loopback address (127.0.0.0/8; Debian's
// /etc/hosts maps the host name to 127.0.1.1) while Interfaces holds up, non-loopback
// ones: then the addresses of those, in interface order, each once.
std::vector<std::string> EnderecosDoComputador(const std::vector<std::string> &Resolvidos,
                                               const std::vector<NetInterface> &Interfaces);

} // namespace Platform
