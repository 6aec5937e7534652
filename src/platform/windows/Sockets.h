// Windows Sockets for the calls of the platform: started once, on first use, and
// left running until the process ends.
#pragma once

namespace Platform {
bool IniciarSockets(); // false when Windows Sockets 2.2 is not available
} // namespace Platform
