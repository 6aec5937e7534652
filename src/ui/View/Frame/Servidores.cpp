/*
 * Draws a list of servers as 74-pixel tiles in a scroll area and tracks which one is current and
 * selected. Each constructor ends in Inicializar, which builds one TLinha per server in FLinhas,
 * sets the scroll range in whole rows and selects the first row. Mouse, keyboard and wheel input
 * all go through MudarLinhaAtual, which clamps the row, scrolls it into view and calls
 * SelecionarServidor to set FServidorIndex and call the owner's callback. paintEvent draws rows
 * from Topo() down, coloured by CorLinha from hover, focus, selection and a held button. In
 * single-server mode it shows one tile with no scrolling and ignores mouse, keys and wheel.
 */
#include "View/Frame/Servidores.h"

#include "Helper/Fontes.h"
#include "View/Cores.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// Row fills chosen by CorLinha. The single tile's CorUnico has the same value as CorSelecionada.
const QColor CorUnico(234, 244, 255);
const QColor CorSobreSelecionada(152, 190, 254);
const QColor CorSobre(230, 230, 230);
const QColor CorSelecionadaComFoco(198, 225, 255);
const QColor CorSelecionada(234, 244, 255);
const QColor CorNormal(242, 242, 242);
const QColor CorPressionada(192, 192, 192);
} // namespace

TViewFrameServidores::TViewFrameServidores(QWidget *AOwner, const TServidores &AServidores,
                                           TNotifyServidorSelecionado ANotifySelecionado,
                                           const QPixmap &AIcone)
    : QAbstractScrollArea(AOwner), FNotifyServidorSelecionado(std::move(ANotifySelecionado)),
      FServidores(AServidores), FIcone(AIcone) {
  Inicializar();
}

// Single-tile mode: FServidores holds just AServidor and no callback is stored, so
// SelecionarServidor notifies nobody.
TViewFrameServidores::TViewFrameServidores(QWidget *AOwner, const TServidor &AServidor,
                                           bool ACustomDrawColors, const QPixmap &AIcone)
    : QAbstractScrollArea(AOwner), FServidorUnico(true),
      FCustomDrawColors(ACustomDrawColors), FServidores{AServidor}, FIcone(AIcone) {
  Inicializar();
}

TViewFrameServidores::~TViewFrameServidores() {
  FLinhas.clear();
  FColors.clear();
}

void TViewFrameServidores::Inicializar() {
  // The single tile is one row high (74); the list shows three rows (222).
  resize(500, FServidorUnico ? AlturaLinha : AlturaLinha * LinhasVisiveis);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(FServidorUnico ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  setFont(Fontes::Tahoma(12));
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(!FServidorUnico);
  setFocusPolicy(FServidorUnico ? Qt::NoFocus : Qt::StrongFocus);
  // The single tile lets mouse events pass through its viewport.
  if (FServidorUnico)
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Starting at -1 makes the first SelecionarServidor repaint, and it is set before the rows exist
  // so no stale index survives.
  FServidorIndex = -1;
  PreencherServidores();
  FLinhaAtual = FLinhas.isEmpty() ? -1 : 0;
  AjustarBarra();
  // Selecting here notifies the owner of the first row while the frame is still being constructed.
  SelecionarServidor();
}

QString TViewFrameServidores::FormatarCNPJ(const QString &C) {
  // Example: "12345678000195" becomes "12.345.678/0001-95". Short input keeps the separators, so
  // an empty string gives "../-".
  return C.mid(0, 2) + QLatin1Char('.') + C.mid(2, 3) + QLatin1Char('.') + C.mid(5, 3) + QLatin1Char('/') +
         C.mid(8, 4) + QLatin1Char('-') + C.mid(12, 2);
}

QString TViewFrameServidores::Descricao(const TServidor &Servidor) {
  QString Texto = QStringLiteral("IP ") + Servidor.IP;
  // Only office and store servers get a suffix; any other type leaves just "IP " and the address.
  if (Servidor.Tipo == TTipoServidor::tsEscritorio)
    Texto += QStringLiteral(" - Servidor de escritório");
  else if (Servidor.Tipo == TTipoServidor::tsLoja)
    Texto += QStringLiteral(" - Servidor de loja");
  return Texto;
}

QString TViewFrameServidores::Filial(const TFilial &F) {
  return QString::number(F.ID) + QStringLiteral(" - ") + F.Nome + QStringLiteral(" - CNPJ: ") +
         FormatarCNPJ(F.CNPJ);
}

TViewFrameServidores::TLinha TViewFrameServidores::MontarLinha(int Index, const TServidor &Servidor) {
  // Texts are capped at 100, 200 and 200 characters. SERVIDOR keeps the server's index so a row
  // maps back into FServidores.
  return {Index, Servidor.Database.trimmed().left(100), Descricao(Servidor).left(200),
          Filial(Servidor.Filial).left(200)};
}

void TViewFrameServidores::PreencherServidores() {
  FLinhas.clear();
  for (int I = 0; I < FServidores.size(); ++I)
    FLinhas.append(MontarLinha(I, FServidores[I]));
}

void TViewFrameServidores::SelecionarServidor() {
  // Nothing happens with no rows or no current row.
  if (FLinhas.isEmpty() || FLinhaAtual < 0)
    return;
  const int Anterior = FServidorIndex;
  FServidorIndex = FLinhas[FLinhaAtual].SERVIDOR;
  // Only the first selection repaints here; later row changes repaint in MudarLinhaAtual.
  if (Anterior == -1)
    DoInvalidateGrid();
  // The owner is told on every call, even for the same server again, as with Return, Space or a
  // repeated click.
  if (FNotifyServidorSelecionado && FServidorIndex != -1)
    FNotifyServidorSelecionado(FServidorIndex, FServidores[FServidorIndex]);
}

void TViewFrameServidores::SetCorLista(const QColor &Cor) {
  FCorLista = Cor;
  DoInvalidateGrid();
}

int TViewFrameServidores::Topo() const { return FServidorUnico ? 0 : verticalScrollBar()->value(); }

QRect TViewFrameServidores::GetPanelBounds(int I) const {
  // One column: row I sits below the rows before it, counted from the first one shown.
  const int Largura = viewport()->width();
  // Example: with Topo() 2, row 3 sits at y 74, and rows above the top get negative y.
  return QRect(0, (I - Topo()) * AlturaLinha, Largura, AlturaLinha);
}

int TViewFrameServidores::LinhaEm(const QPoint &Ponto) const {
  // Returns -1 when the point lies in no row, for example below the last tile.
  for (int I = Topo(); I < FLinhas.size(); ++I) {
    if (GetPanelBounds(I).contains(Ponto))
      return I;
  }
  return -1;
}

bool TViewFrameServidores::PonteiroSobre(int I) const {
  return FPonteiro && GetPanelBounds(I).contains(*FPonteiro);
}

QColor TViewFrameServidores::CorLinha(int I) const {
  const bool Selecionada = I == FLinhaAtual && FServidorIndex != -1;
  QColor Cor;
  if (FServidorUnico)
    Cor = CorUnico;
  else if (PonteiroSobre(I) && Selecionada)
    Cor = CorSobreSelecionada;
  else if (PonteiroSobre(I))
    Cor = CorSobre;
  else if (Selecionada && hasFocus())
    Cor = CorSelecionadaComFoco;
  else if (Selecionada)
    Cor = CorSelecionada;
  else
    Cor = CorNormal;
  // A held left button on the current row overrides every other fill. FMouseDown is never set in
  // single-tile mode, since mousePressEvent returns first there.
  if (I == FLinhaAtual && FMouseDown)
    Cor = CorPressionada;
  return Cor;
}

void TViewFrameServidores::PreencherColors() {
  FColors.clear();
  const int Primeira = Topo();
  // Covers the whole rows shown plus one partly shown. With a height of 222 that is 3 + 1 = 4
  // rows, capped at the row count.
  const int Ultima = qMin(int(FLinhas.size()), Primeira + viewport()->height() / AlturaLinha + 1);
  for (int I = Primeira; I < Ultima; ++I)
    FColors.append(CorLinha(I));
}

void TViewFrameServidores::paintEvent(QPaintEvent *) {
  QPainter Pintor(viewport());
  // Tiles without custom colours use FCorLista for the background too, so they blend into it.
  Pintor.fillRect(viewport()->rect(), FCustomDrawColors ? Cores::Branco : FCorLista);
  if (FCustomDrawColors)
    PreencherColors();
  const int Primeira = Topo();
  for (int I = Primeira; I < FLinhas.size(); ++I) {
    // Drawing stops at the first row whose top is past the viewport.
    if (GetPanelBounds(I).top() >= viewport()->height())
      break;
    DesenharLinha(Pintor, I);
  }
}

void TViewFrameServidores::DesenharLinha(QPainter &Pintor, int I) {
  const QRect Linha = GetPanelBounds(I);
  // Each tile's fill is inset 2 pixels top and bottom, leaving a 4-pixel gap between tiles.
  const QRect Fundo = Linha.adjusted(0, 2, 0, -2);
  const bool Atual = I == FLinhaAtual;
  if (FCustomDrawColors) {
    // Uses the colour cached by PreencherColors, falling back to CorLinha when the index is
    // outside the cache.
    const QColor Cor = FColors.value(I - Topo(), CorLinha(I));
    Pintor.fillRect(Fundo, Cor);
    if (Atual) {
      // The current row's frame is blue-like HotLight once a server is selected and Prata before
      // that; it is dotted only when focused with nothing selected.
      const bool Pontilhado = hasFocus() && FServidorIndex == -1;
      Pintor.setPen(QPen(FServidorIndex != -1 ? Cores::HotLight : Cores::Prata, 1,
                         Pontilhado ? Qt::DotLine : Qt::SolidLine));
      Pintor.drawRect(Fundo.adjusted(0, 0, -1, -1));
    }
  } else {
    Pintor.fillRect(Fundo, FCorLista);
    Pintor.setPen(FCorLista);
    Pintor.drawRect(Fundo.adjusted(0, 0, -1, -1));
  }

  const int X = Linha.left();
  const int Y = Linha.top();
  // Example: a 620-pixel row gives Extra 120, so the title area is 368 wide.
  const int Extra = Linha.width() - 500; // the texts are anchored to the left and right edges
  const QRect Icone(X + 7, Y + 7, 60, 60);
  // The icon is centred in a 60-pixel box at (7, 7), shifted one pixel right and down, with a
  // separator drawn at x 69.
  Pintor.drawPixmap(Icone.center() - QPoint(FIcone.width() / 2, FIcone.height() / 2) + QPoint(1, 1), FIcone);
  Pintor.fillRect(QRect(X + 69, Y + 7, 1, 60), Cores::Prata);

  const TLinha &Dados = FLinhas[I];
  Pintor.setPen(Qt::black);
  const auto Texto = [&](const QRect &Area, const QFont &Fonte, const QString &Conteudo) {
    Pintor.save();
    Pintor.setClipRect(Area.adjusted(0, -4, 0, 4)); // cut long texts, keep accents on capitals
    Pintor.setFont(Fonte);
    Pintor.drawText(Area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Conteudo);
    Pintor.restore();
  };
  Texto(QRect(X + 75, Y + 7, 248 + Extra, 17), Fontes::Tahoma(13, true), Dados.TITULO);
  Texto(QRect(X + 75, Y + 26, 416 + Extra, 17), Fontes::Tahoma(12), Dados.DESCRICAO);
  Texto(QRect(X + 75, Y + 52, 416 + Extra, 15), Fontes::Tahoma(12), Dados.FILIAL);
}

void TViewFrameServidores::DoInvalidateGrid() { viewport()->update(); }

void TViewFrameServidores::AjustarBarra() {
  if (FServidorUnico)
    return;
  // The scroll value counts rows, not pixels. Example: 5 rows and a height of 222 give 3 visible
  // rows and a range of 0 to 2.
  const int Visiveis = qMax(1, viewport()->height() / AlturaLinha);
  verticalScrollBar()->setRange(0, qMax(0, int(FLinhas.size()) - Visiveis));
  verticalScrollBar()->setPageStep(Visiveis);
  verticalScrollBar()->setSingleStep(1);
}

void TViewFrameServidores::MudarLinhaAtual(int Linha) {
  if (FLinhas.isEmpty())
    return;
  // Out-of-range rows are clamped, so PageDown past the end lands on the last row.
  Linha = qBound(0, Linha, int(FLinhas.size()) - 1);
  if (!FServidorUnico) {
    const int Visiveis = qMax(1, viewport()->height() / AlturaLinha);
    QScrollBar *Barra = verticalScrollBar();
    // Scrolling comes before the equality check, so even an unchanged row is brought into view.
    // Example: 3 visible rows, value 0, row 4 gives value 2.
    if (Linha < Barra->value())
      Barra->setValue(Linha);
    else if (Linha >= Barra->value() + Visiveis)
      Barra->setValue(Linha - Visiveis + 1);
  }
  if (Linha == FLinhaAtual)
    return;
  FLinhaAtual = Linha;
  DoInvalidateGrid();
  SelecionarServidor();
}

void TViewFrameServidores::scrollContentsBy(int, int) {
  // Scrolling keeps the current row among the rows shown, as a data grid does.
  const int Visiveis = qMax(1, viewport()->height() / AlturaLinha);
  const int Primeira = Topo();
  // The pixel deltas are ignored. Example: with top row 2 and 3 visible rows, current row 0 moves
  // to 2. MudarLinhaAtual then finds the row already shown and does not scroll again.
  if (FLinhaAtual >= 0 && (FLinhaAtual < Primeira || FLinhaAtual >= Primeira + Visiveis))
    MudarLinhaAtual(qBound(Primeira, FLinhaAtual, Primeira + Visiveis - 1));
  DoInvalidateGrid();
}

void TViewFrameServidores::mousePressEvent(QMouseEvent *Event) {
  if (FServidorUnico)
    return;
  // Only the left button counts as pressed, but any button records the row and takes focus.
  FMouseDown = Event->button() == Qt::LeftButton;
  FLinhaPressionada = LinhaEm(Event->position().toPoint());
  if (FMouseDown && FLinhaPressionada >= 0)
    MudarLinhaAtual(FLinhaPressionada);
  setFocus(Qt::MouseFocusReason);
  DoInvalidateGrid();
}

void TViewFrameServidores::mouseReleaseEvent(QMouseEvent *Event) {
  if (FServidorUnico || Event->button() != Qt::LeftButton)
    return;
  FMouseDown = false;
  DoInvalidateGrid();
  const int Linha = LinhaEm(Event->position().toPoint());
  // A click is a press and a release on the same row; it notifies the owner again even if the row
  // did not change.
  if (Linha >= 0 && Linha == FLinhaPressionada)
    SelecionarServidor(); // a click
  FLinhaPressionada = -1;
}

void TViewFrameServidores::mouseMoveEvent(QMouseEvent *Event) {
  // Hover repaint; mouse tracking is on only in list mode, so moves are reported without a held
  // button.
  FPonteiro = Event->position().toPoint();
  DoInvalidateGrid();
}

void TViewFrameServidores::enterEvent(QEnterEvent *Event) {
  // The position arrives in frame coordinates and is mapped to the viewport's, which
  // GetPanelBounds uses.
  FPonteiro = viewport()->mapFrom(this, Event->position().toPoint());
  DoInvalidateGrid();
}

void TViewFrameServidores::leaveEvent(QEvent *) {
  FPonteiro.reset();
  DoInvalidateGrid();
}

void TViewFrameServidores::keyPressEvent(QKeyEvent *Event) {
  if (FServidorUnico) {
    // Ignored keys pass on to the parent widget.
    Event->ignore();
    return;
  }
  const int Visiveis = qMax(1, viewport()->height() / AlturaLinha);
  switch (Event->key()) {
  case Qt::Key_Up:
    MudarLinhaAtual(FLinhaAtual - 1);
    break;
  case Qt::Key_Down:
    MudarLinhaAtual(FLinhaAtual + 1);
    break;
  case Qt::Key_PageUp:
    MudarLinhaAtual(FLinhaAtual - Visiveis);
    break;
  case Qt::Key_PageDown:
    MudarLinhaAtual(FLinhaAtual + Visiveis);
    break;
  case Qt::Key_Home:
    MudarLinhaAtual(0);
    break;
  case Qt::Key_End:
    MudarLinhaAtual(int(FLinhas.size()) - 1);
    break;
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    SelecionarServidor();
    break;
  default:
    Event->ignore();
    return;
  }
  Event->accept();
}

void TViewFrameServidores::wheelEvent(QWheelEvent *Event) {
  if (FServidorUnico) {
    Event->ignore();
    return;
  }
  const int Passos = FPassosRoda.Passos(*Event);
  if (Passos != 0)
    MudarLinhaAtual(FLinhaAtual - Passos);
  Event->accept();
}

void TViewFrameServidores::focusInEvent(QFocusEvent *Event) {
  QAbstractScrollArea::focusInEvent(Event);
  // Repaints because the fill colour and the dotted frame depend on hasFocus.
  DoInvalidateGrid();
}

void TViewFrameServidores::focusOutEvent(QFocusEvent *Event) {
  QAbstractScrollArea::focusOutEvent(Event);
  DoInvalidateGrid();
}

void TViewFrameServidores::resizeEvent(QResizeEvent *Event) {
  QAbstractScrollArea::resizeEvent(Event);
  // The number of visible rows, and so the scroll range, depends on the viewport height.
  AjustarBarra();
}
