// The faces the wizard is drawn with. "Tahoma" is Wine's Tahoma (LGPL), which the Linux
// build loads from Debian's fonts-wine and the Windows build carries in the folder
// "fonts" beside the program, for when the system has no Tahoma of its own (Wine);
// "Arial" is Liberation Sans where the system has no Arial. Both fall back to a close
// sans-serif face of the system.
#pragma once

#include <QFont>

namespace Fontes {

// Before the QApplication: the Windows platform draws text with Qt's own FreeType
// rasterizer, as the Linux build does. Its default (GDI) rasterizer, under Wine,
// drops the strokes that reach left of a glyph's origin in Wine's Tahoma ("j" gone,
// "J" drawn as "|"). An explicit choice of font engine (QT_QPA_PLATFORM with
// fontengine=…) is kept; elsewhere this changes nothing.
void PrepararPlataforma();
// Loads the faces once; safe to call again.
void Carregar();
// Tahoma with a character height of PixelSize pixels.
QFont Tahoma(int PixelSize, bool Negrito = false);
QFont Arial(int PixelSize, bool Negrito = false);

} // namespace Fontes
