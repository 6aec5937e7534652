#include "Helper/Imagens.h"

#include <QPainter>

#ifdef KAP_IMAGENS_PNG
#include <QImage>
#else
#include <QSvgRenderer>
#endif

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

#ifdef KAP_IMAGENS_PNG
// A build against a Qt without its SVG module: each picture was rasterized from the
// same SVG file when the program was built, at KAP_IMAGENS_ESCALA times its own size,
// and is scaled down to the size asked for.
QImage Rasterizada(const QString &Nome) {
  QString Png = Nome;
  if (Png.endsWith(QStringLiteral(".svg")))
    Png.replace(Png.size() - 4, 4, QStringLiteral(".png"));
  return QImage(Caminho(Png));
}

QSize Natural(const QString &Nome) {
  const QImage Imagem = Rasterizada(Nome);
  return Imagem.isNull() ? QSize() : Imagem.size() / KAP_IMAGENS_ESCALA;
}

void Desenhar(const QString &Nome, QPainter &Pintor, QSize Tamanho) {
  const QImage Imagem = Rasterizada(Nome);
  if (!Imagem.isNull())
    Pintor.drawImage(QPoint(0, 0), Imagem.scaled(Tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
#else
QSize Natural(const QString &Nome) { return QSvgRenderer(Caminho(Nome)).defaultSize(); }

void Desenhar(const QString &Nome, QPainter &Pintor, QSize) {
  QSvgRenderer Renderer(Caminho(Nome));
  if (Renderer.isValid())
    Renderer.render(&Pintor);
}
#endif

} // namespace

namespace Imagens {

QSize TamanhoNatural(const QString &Nome) { return Natural(Nome); }

QPixmap Pixmap(const QString &Nome, QSize Tamanho) {
  if (!Tamanho.isValid())
    Tamanho = Natural(Nome);
  QPixmap Resultado(Tamanho);
  if (Resultado.isNull())
    return Resultado;
  Resultado.fill(Qt::transparent);
  QPainter Pintor(&Resultado);
  Pintor.setRenderHint(QPainter::Antialiasing);
  Pintor.setRenderHint(QPainter::SmoothPixmapTransform);
  Desenhar(Nome, Pintor, Tamanho);
  return Resultado;
}

} // namespace Imagens
