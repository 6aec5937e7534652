// The structure check of a store database.
#pragma once

#include "Types/Servidores.h"

// Whether the store database of Server has the structure the installer works with: a
// registered terminal, or else a live server identification row. Raises what the
// database raises.
bool IsVersaoValida(const TServidor &Server);
