// Draws one failure of the list as the failure panel of the wizard: on a light grey
// panel 80 pixels high (taller for a long description), the error picture, the title in bold, the description
// below it, and the link "Consulte o artigo" when the failure has an article (TListaErros opens it). Nothing
// is kept per row: each row is drawn from the model when it shows.
#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

class TDelegadoErro : public QStyledItemDelegate {
  Q_OBJECT
public:
  static constexpr int AlturaPainel = 80;
  static constexpr int MargemDireita = 10;
  static constexpr int MargemAbaixo = 2;
  static constexpr int LarguraMinima = 500;
  static constexpr int AlturaDescricao = 32; // two lines; a longer description makes its row taller

  explicit TDelegadoErro(QPixmap Imagem, QObject *Parent = nullptr);

  // Where the parts of the row drawn in Linha go; a row taller than the panel gives the
  // difference to the description.
  struct TGeometria {
    QRect Painel, Figura, Titulo, Descricao, Link;
  };
  static TGeometria Geometria(const QRect &Linha);
  static int LarguraDescricao(int LarguraLinha);
  static QFont FonteTitulo();
  static QFont FonteLink(const QFont &Base);
  static QString TextoLink() { return QStringLiteral("Consulte o artigo"); }

  void paint(QPainter *Pintor, const QStyleOptionViewItem &Opcao, const QModelIndex &Indice) const override;
  QSize sizeHint(const QStyleOptionViewItem &Opcao, const QModelIndex &Indice) const override;
  // Whether the point of the row drawn in Linha falls on its link (when it has one).
  static bool SobreLink(const QRect &Linha, const QPoint &Ponto, const QFont &Base);

private:
  QPixmap FImagem;
};
