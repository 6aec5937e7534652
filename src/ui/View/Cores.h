// Colours of the wizard, as the system's own look has them.
#pragma once

#include <QColor>

namespace Cores {

inline const QColor Branco(255, 255, 255);
inline const QColor FaceBotao(240, 240, 240); // the system's button face
inline const QColor HotLight(0, 102, 204);    // the system's hot-light (link) colour
inline const QColor Prata(192, 192, 192);     // silver
inline const QColor BordaRodape(0xDC, 0xDC, 0xDC);
inline const QColor BordaEtapa(225, 225, 225); // thin frame around a step
inline const QColor CinzaClaro(0xF2, 0xF2, 0xF2);
inline const QColor CinzaSobre(0xE6, 0xE6, 0xE6);
inline const QColor AzulSelecao(234, 244, 255);
inline const QColor Propaganda(44, 29, 72);

} // namespace Cores
