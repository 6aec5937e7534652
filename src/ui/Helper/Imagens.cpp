#include "Helper/Imagens.h"

#include <QPainter>
#include <QSvgRenderer>

static void InicializarRecursos() { Q_INIT_RESOURCE(imagens); }

namespace {
QString Caminho(const QString &Nome) {
  static const bool Inicializado = [] {
    InicializarRecursos();
    return true;
  }();
  (void)Inicializado;
  return QStringLiteral(":/imagens/") + Nome;
}
} // namespace

namespace Imagens {

QSize TamanhoNatural(const QString &Nome) {
  QSvgRenderer Renderer(Caminho(Nome));
  return Renderer.defaultSize();
}

QPixmap Pixmap(const QString &Nome, QSize Tamanho) {
  QSvgRenderer Renderer(Caminho(Nome));
  if (!Tamanho.isValid())
    Tamanho = Renderer.defaultSize();
  QPixmap Resultado(Tamanho);
  Resultado.fill(Qt::transparent);
  if (Renderer.isValid()) {
    QPainter Pintor(&Resultado);
    Pintor.setRenderHint(QPainter::Antialiasing);
    Renderer.render(&Pintor);
  }
  return Resultado;
}

} // namespace Imagens
