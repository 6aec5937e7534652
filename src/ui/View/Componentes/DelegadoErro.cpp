#include "View/Componentes/DelegadoErro.h"

#include "Helper/Fontes.h"
#include "View/Componentes/ModeloErros.h"
#include "View/Cores.h"

#include <QAbstractItemView>
#include <QPainter>
#include <algorithm>

TDelegadoErro::TDelegadoErro(QPixmap Imagem, QObject *Parent)
    : QStyledItemDelegate(Parent), FImagem(std::move(Imagem)) {}

// As the failure panel always had it: the picture at 8, 6; the texts from 60 on, ending
// inside the grey panel (a description cut at its right edge lost the end of its
// sentence); the link under the description.
// A description longer than its two lines makes the row taller by what it needs more (a
// library's folder, registrar and cause; the commands that complete Wine): the panel
// grows by that much and the link moves down with it.
TDelegadoErro::TGeometria TDelegadoErro::Geometria(const QRect &Linha) {
  TGeometria G;
  const int Extra = std::max(0, Linha.height() - MargemAbaixo - AlturaPainel);
  G.Painel =
      QRect(Linha.left(), Linha.top(), std::max(0, Linha.width() - MargemDireita), AlturaPainel + Extra);
  const int X = G.Painel.left();
  const int Y = G.Painel.top();
  const int Largura = LarguraDescricao(Linha.width());
  G.Figura = QRect(X + 8, Y + 6, 40, 68);
  G.Titulo = QRect(X + 60, Y + 8, Largura, 16);
  G.Descricao = QRect(X + 60, Y + 25, Largura, AlturaDescricao + Extra);
  G.Link = QRect(X + 60, Y + 58 + Extra, std::min(93, Largura), 16);
  return G;
}

int TDelegadoErro::LarguraDescricao(int LarguraLinha) {
  return std::max(0, LarguraLinha - MargemDireita - 60 - 8);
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
  return Texto.intersected(Link).contains(Ponto);
}

void TDelegadoErro::paint(QPainter *Pintor, const QStyleOptionViewItem &Opcao,
                          const QModelIndex &Indice) const {
  const TGeometria G = Geometria(Opcao.rect);
  const QColor CorTexto = Opcao.palette.color(QPalette::WindowText);
  Pintor->save();
  Pintor->fillRect(G.Painel, Cores::CinzaClaro);
  const QSizeF Tamanho = FImagem.deviceIndependentSize();
  Pintor->drawPixmap(QRectF(G.Figura.center().x() - Tamanho.width() / 2 + 0.5,
                            G.Figura.center().y() - Tamanho.height() / 2 + 0.5, Tamanho.width(),
                            Tamanho.height()),
                     FImagem, QRectF(FImagem.rect()));
  Pintor->setPen(CorTexto);
  Pintor->setFont(FonteTitulo());
  const QString Titulo = Indice.data(Qt::DisplayRole).toString();
  Pintor->drawText(G.Titulo, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetrics(Pintor->font()).elidedText(Titulo, Qt::ElideRight, G.Titulo.width()));
  Pintor->setFont(Opcao.font);
  Pintor->setClipRect(G.Descricao);
  Pintor->drawText(G.Descricao, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   Indice.data(TModeloErros::PapelDescricao).toString());
  Pintor->setClipping(false);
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

// The row is as tall as its description needs, at the width of the list's rows. Most
// descriptions fit in one line, which is told without laying the text out.
QSize TDelegadoErro::sizeHint(const QStyleOptionViewItem &Opcao, const QModelIndex &Indice) const {
  const auto *Vista = qobject_cast<const QAbstractItemView *>(Opcao.widget);
  const int LarguraLinha = Vista ? Vista->viewport()->width() : LarguraMinima + MargemDireita;
  const int Largura = LarguraDescricao(LarguraLinha);
  const QString Descricao = Indice.data(TModeloErros::PapelDescricao).toString();
  const QFontMetrics Medidas(Opcao.font);
  int Altura = AlturaDescricao;
  if (Medidas.horizontalAdvance(Descricao) > Largura)
    Altura = std::max(Altura, Medidas
                                  .boundingRect(QRect(0, 0, Largura, 1 << 20),
                                                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Descricao)
                                  .height());
  return QSize(LarguraLinha, AlturaPainel + (Altura - AlturaDescricao) + MargemAbaixo);
}
