// Database servers shown as tiles of text. Either a list of search results in which
// the user picks one (the owning step is told of every selection), or one read-only
// tile showing the chosen server (single-server mode).
#pragma once

#include "Types/Servidores.h"
#include "View/Componentes/PassosRoda.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QPixmap>
#include <optional>

class TViewFrameServidores : public QAbstractScrollArea {
  Q_OBJECT
public:
  static constexpr int AlturaLinha = 74;
  static constexpr int LinhasVisiveis = 3;

  // One row of the list.
  struct TLinha {
    int SERVIDOR = 0;
    QString TITULO;
    QString DESCRICAO;
    QString FILIAL;
  };

  // A list of servers with custom colours.
  TViewFrameServidores(QWidget *AOwner, const TServidores &AServidores,
                       TNotifyServidorSelecionado ANotifySelecionado, const QPixmap &AIcone);
  // One read-only tile.
  TViewFrameServidores(QWidget *AOwner, const TServidor &AServidor, bool ACustomDrawColors,
                       const QPixmap &AIcone);
  ~TViewFrameServidores() override;

  // The row texts.
  static TLinha MontarLinha(int Index, const TServidor &Servidor);
  static QString Descricao(const TServidor &Servidor);
  static QString Filial(const TFilial &Filial);
  static QString FormatarCNPJ(const QString &CNPJ);

  bool ServidorUnico() const { return FServidorUnico; }
  bool CustomDrawColors() const { return FCustomDrawColors; }
  int ServidorIndex() const { return FServidorIndex; }
  int LinhaAtual() const { return FLinhaAtual; }
  bool MouseDownAtivo() const { return FMouseDown; }
  const QList<TLinha> &Linhas() const { return FLinhas; }
  const TServidores &Servidores() const { return FServidores; }
  // The fill colour of row I as it would be painted now.
  QColor CorLinha(int I) const;
  // The colour of the list itself (used for tiles without custom colours).
  void SetCorLista(const QColor &Cor);
  // The rectangle of row I in the list's coordinates.
  QRect GetPanelBounds(int I) const;

  void SelecionarServidor();

protected:
  void paintEvent(QPaintEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void leaveEvent(QEvent *Event) override;
  void enterEvent(QEnterEvent *Event) override;
  void keyPressEvent(QKeyEvent *Event) override;
  void wheelEvent(QWheelEvent *Event) override;
  void focusInEvent(QFocusEvent *Event) override;
  void focusOutEvent(QFocusEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void scrollContentsBy(int Dx, int Dy) override;

private:
  void Inicializar();
  void PreencherServidores();
  void PreencherColors();
  void DesenharLinha(QPainter &Pintor, int I);
  void MudarLinhaAtual(int Linha);
  void AjustarBarra();
  int LinhaEm(const QPoint &Ponto) const;
  int Topo() const;
  bool PonteiroSobre(int I) const;
  void DoInvalidateGrid();

  bool FMouseDown = false;
  bool FServidorUnico = false;
  bool FCustomDrawColors = true;
  QList<QColor> FColors;
  int FServidorIndex = -1;
  TNotifyServidorSelecionado FNotifyServidorSelecionado;
  TServidores FServidores;

  QList<TLinha> FLinhas;
  int FLinhaAtual = -1;
  int FLinhaPressionada = -1;
  TPassosRoda FPassosRoda;
  std::optional<QPoint> FPonteiro;
  QPixmap FIcone;
  QColor FCorLista = QColor(255, 255, 255);
};
