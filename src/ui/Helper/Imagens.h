// The wizard's pictures, kept as SVG resources and drawn at the size asked for.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace Imagens {

// Nome is the resource's file name, e.g. "logo.svg". An empty size means the
// picture's own size.
QPixmap Pixmap(const QString &Nome, QSize Tamanho = QSize());
QSize TamanhoNatural(const QString &Nome);

} // namespace Imagens
