// The faces the wizard is drawn with. "Tahoma" is Wine's Tahoma (LGPL), which the Linux
// build loads from Debian's fonts-wine and the Windows build carries in the folder
// "fonts" beside the program, for when the system has no Tahoma of its own (Wine);
// "Arial" is Liberation Sans where the system has no Arial. Both fall back to a close
// sans-serif face of the system.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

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

// What a family is drawn with. A system may list a family it has no face for (Wine lists
// "MS Shell Dlg", the default of every text not given a face, but its registry names no
// file for the Tahoma that stands behind it): Qt then draws the family in whatever face
// comes first, under Wine a serif one. Such a family is drawn from the file the wizard
// carries of it, else from the first alternative that is a face of its own.
enum class TOrigemFace {
  Propria,    // the system's own face of that family: nothing changes (a real Windows)
  Arquivo,    // the wizard's file of that family, to load (then decide again without it)
  Substituta, // the alternative named in TEscolhaFace::Familia
  Nenhuma     // no face to draw it with: Qt's own fallback stays
};
struct TEscolhaFace {
  TOrigemFace Origem = TOrigemFace::Nenhuma;
  QString Familia;
};
// The family of the face the system draws the family given with; empty when none.
using TResolverFace = std::function<QString(const QString &Familia)>;
TEscolhaFace EscolherFace(const QString &Familia, bool TemArquivo, const QStringList &Alternativas,
                          const TResolverFace &Resolver);

} // namespace Fontes
