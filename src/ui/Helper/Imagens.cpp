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
class TFigura {
public:
  explicit TFigura(const QString &Nome) : FImagem(Caminho(NomeDoPng(Nome))) {}
  QSize Natural() const { return FImagem.isNull() ? QSize() : FImagem.size() / KAP_IMAGENS_ESCALA; }
  void Desenhar(QPainter &Pintor, QSize Tamanho) {
    if (!FImagem.isNull())
      Pintor.drawImage(QPoint(0, 0),
                       FImagem.scaled(Tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }

private:
  static QString NomeDoPng(QString Nome) {
    if (Nome.endsWith(QStringLiteral(".svg")))
      Nome.replace(Nome.size() - 4, 4, QStringLiteral(".png"));
    return Nome;
  }

  QImage FImagem;
};
#else
// The SVG itself, drawn over the whole picture.
class TFigura {
public:
  explicit TFigura(const QString &Nome) : FRenderer(Caminho(Nome)) {}
  QSize Natural() const { return FRenderer.defaultSize(); }
  void Desenhar(QPainter &Pintor, QSize) {
    if (FRenderer.isValid())
      FRenderer.render(&Pintor);
  }

private:
  QSvgRenderer FRenderer;
};
#endif

} // namespace

namespace Imagens {

QSize TamanhoNatural(const QString &Nome) { return TFigura(Nome).Natural(); }

QPixmap Pixmap(const QString &Nome, QSize Tamanho) {
  TFigura Figura(Nome);
  if (!Tamanho.isValid())
    Tamanho = Figura.Natural();
  QPixmap Resultado(Tamanho);
  if (Resultado.isNull())
    return Resultado;
  Resultado.fill(Qt::transparent);
  QPainter Pintor(&Resultado);
  Pintor.setRenderHint(QPainter::Antialiasing);
  Pintor.setRenderHint(QPainter::SmoothPixmapTransform);
  Figura.Desenhar(Pintor, Tamanho);
  return Resultado;
}

} // namespace Imagens
