/*
 * Paints each failure as a fixed-height panel. Geometria derives every rectangle from the row
 * rect, and paint fills them from the model's roles. SobreLink hit-tests the link with the same
 * geometry and the underlined font, so a click matches what was drawn. sizeHint gives every row
 * one size whatever its content.
 */
#include "View/DelegadoErro.h"

#include "Helper/Fontes.h"
#include "View/Cores.h"
#include "View/ModeloErros.h"

#include <QPainter>
#include <algorithm>

TDelegadoErro::TDelegadoErro(QPixmap Imagem, QObject *Parent)
    : QStyledItemDelegate(Parent), FImagem(std::move(Imagem)) {}

// As the failure panel always had it: the picture at 8, 6; the texts from 60 on, ending
// inside the grey panel (a description cut at its right edge lost the end of its
// sentence); the link under the description.
TDelegadoErro::TGeometria TDelegadoErro::Geometria(const QRect &Linha) {
  TGeometria G;
  // The panel height is always AlturaPainel, whatever the height of the row rect.
  G.Painel = QRect(Linha.left(), Linha.top(), std::max(0, Linha.width() - MargemDireita), AlturaPainel);
  const int X = G.Painel.left();
  const int Y = G.Painel.top();
  // The texts end 8 pixels inside the panel: a 620-pixel panel gives 620 - 60 - 8 = 552.
  const int Largura = std::max(0, G.Painel.width() - 60 - 8);
  G.Figura = QRect(X + 8, Y + 6, 40, 68);
  G.Titulo = QRect(X + 60, Y + 8, Largura, 16);
  G.Descricao = QRect(X + 60, Y + 25, Largura, 32);
  // The link is never wider than 93 pixels, nor wider than the texts.
  G.Link = QRect(X + 60, Y + 58, std::min(93, Largura), 16);
  return G;
}

QFont TDelegadoErro::FonteTitulo() { return Fontes::Tahoma(12, true); }

QFont TDelegadoErro::FonteLink(const QFont &Base) {
  QFont Fonte = Base;
  Fonte.setUnderline(true);
  return Fonte;
}

bool TDelegadoErro::SobreLink(const QRect &Linha, const QPoint &Ponto, const QFont &Base) {
  const QRect Link = Geometria(Linha).Link;
  const QRect Texto =
      QFontMetrics(FonteLink(Base)).boundingRect(Link, Qt::AlignLeft | Qt::AlignVCenter, TextoLink());
  // The text's bounding box is cut to the link rect, so only the drawn part of the link answers.
  return Texto.intersected(Link).contains(Ponto);
}

void TDelegadoErro::paint(QPainter *Pintor, const QStyleOptionViewItem &Opcao,
                          const QModelIndex &Indice) const {
  const TGeometria G = Geometria(Opcao.rect);
  const QColor CorTexto = Opcao.palette.color(QPalette::WindowText);
  // The painter's state is saved and restored, so the pens, fonts and clip set here do not reach
  // the view's other painting.
  Pintor->save();
  Pintor->fillRect(G.Painel, Cores::CinzaClaro);
  const QSizeF Tamanho = FImagem.deviceIndependentSize();
  // The picture is centred on Figura by its device-independent size. For a 33×33 picture, x = X +
  // 8 + 19 - 16.5 + 0.5 = X + 11.
  Pintor->drawPixmap(QRectF(G.Figura.center().x() - Tamanho.width() / 2 + 0.5,
                            G.Figura.center().y() - Tamanho.height() / 2 + 0.5, Tamanho.width(),
                            Tamanho.height()),
                     FImagem, QRectF(FImagem.rect()));
  Pintor->setPen(CorTexto);
  Pintor->setFont(FonteTitulo());
  const QString Titulo = Indice.data(Qt::DisplayRole).toString();
  // The title stays on one line and ends in an ellipsis when it is too wide.
  Pintor->drawText(G.Titulo, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetrics(Pintor->font()).elidedText(Titulo, Qt::ElideRight, G.Titulo.width()));
  Pintor->setFont(Opcao.font);
  // The clip keeps wrapped lines beyond the description's height from running into the link.
  Pintor->setClipRect(G.Descricao);
  Pintor->drawText(G.Descricao, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   Indice.data(TModeloErros::PapelDescricao).toString());
  Pintor->setClipping(false);
  // The link is drawn only for rows with an article. SobreLink still answers for rows without one,
  // so callers check the article themselves.
  if (!Indice.data(TModeloErros::PapelLinkArtigo).toString().isEmpty()) {
    Pintor->setFont(FonteLink(Opcao.font));
    Pintor->setPen(Cores::HotLight);
    Pintor->drawText(G.Link, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, TextoLink());
  }
  if (Opcao.state & QStyle::State_HasFocus) {
    Pintor->setPen(QPen(Cores::HotLight, 1, Qt::DotLine));
    Pintor->drawRect(G.Painel.adjusted(0, 0, -1, -1));
  }
  Pintor->restore();
}

QSize TDelegadoErro::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
  // Option and index are ignored: every row asks for the same size.
  return QSize(LarguraMinima + MargemDireita, AlturaPainel + MargemAbaixo);
}
