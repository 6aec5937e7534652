// The faces the wizard is drawn with. "Tahoma" is loaded from Wine's fonts when they
// are installed (Debian's fonts-wine); "Arial" is Liberation Sans. Both fall back to a
// close sans-serif face of the system.
#pragma once

#include <QFont>

namespace Fontes {

// Loads the faces once; safe to call again.
void Carregar();
// Tahoma with a character height of PixelSize pixels.
QFont Tahoma(int PixelSize, bool Negrito = false);
QFont Arial(int PixelSize, bool Negrito = false);

} // namespace Fontes
