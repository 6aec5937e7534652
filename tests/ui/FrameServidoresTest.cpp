// The server tiles: row texts, selection, keyboard and mouse, colours, single mode.
#include "Helper/Servidores.h"
#include "View/Componentes/ScrollBox.h"
#include "View/Frame/Servidores.h"
#include "View/Frame/ServidoresFactory.h"

#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Builds a server whose branch is always {1, "LOJA CENTRO", "abcdefghijklmn"}, so the fourteen
// distinct letters show where each one lands in the CNPJ mask.
TServidor Servidor(const QString &IP, const QString &Database, TTipoServidor Tipo) {
  TServidor S;
  S.IP = IP;
  S.Database = Database;
  S.Tipo = Tipo;
  S.Filial = {1, QStringLiteral("LOJA CENTRO"), QStringLiteral("abcdefghijklmn")};
  return S;
}

// Records each index the selection callback receives, in order. The callback captures this, so a
// TAnuncios must outlive any frame given its callback.
struct TAnuncios {
  QList<int> Indices;
  TNotifyServidorSelecionado Callback() {
    return [this](int Index, const TServidor &) { Indices.append(Index); };
  }
};

// Two store servers and one office server, at indices 0, 1 and 2.
TServidores TresServidores() {
  return {Servidor(QStringLiteral("10.0.0.1"), QStringLiteral("alfa"), TTipoServidor::tsLoja),
          Servidor(QStringLiteral("10.0.0.2"), QStringLiteral("beta"), TTipoServidor::tsLoja),
          Servidor(QStringLiteral("10.0.0.3"), QStringLiteral("gama"), TTipoServidor::tsEscritorio)};
}
} // namespace

TEST(FrameServidores, TextosDasLinhas) {
  EXPECT_EQ(TViewFrameServidores::Descricao(
                Servidor(QStringLiteral("192.168.0.10"), QString(), TTipoServidor::tsEscritorio)),
            QStringLiteral("IP 192.168.0.10 - Servidor de escritório"));
  EXPECT_EQ(
      TViewFrameServidores::Descricao(Servidor(QStringLiteral("10.1.1.1"), QString(), TTipoServidor::tsLoja)),
      QStringLiteral("IP 10.1.1.1 - Servidor de loja"));
  // An undefined server type adds no " - Servidor de ..." suffix, only the IP.
  EXPECT_EQ(TViewFrameServidores::Descricao(
                Servidor(QStringLiteral("10.1.1.1"), QString(), TTipoServidor::tsIndefinido)),
            QStringLiteral("IP 10.1.1.1"));
  EXPECT_EQ(
      TViewFrameServidores::Filial({1, QStringLiteral("LOJA CENTRO"), QStringLiteral("abcdefghijklmn")}),
      QStringLiteral("1 - LOJA CENTRO - CNPJ: ab.cde.fgh/ijkl-mn"));
  // A short value still gets every mask separator: "12", ".", "34", then ".", "/" and "-" with
  // nothing between them.
  EXPECT_EQ(TViewFrameServidores::FormatarCNPJ(QStringLiteral("1234")), QStringLiteral("12.34./-"));
  // The database name is 2 spaces, 120 x's and 2 spaces; the row title comes out as exactly 100
  // x's, so it is trimmed and then cut to 100.
  TServidor Longo = Servidor(QStringLiteral("10.0.0.1"),
                             QStringLiteral("  ") + QString(120, QLatin1Char('x')) + QStringLiteral("  "),
                             TTipoServidor::tsLoja);
  const auto Linha = TViewFrameServidores::MontarLinha(4, Longo);
  EXPECT_EQ(Linha.SERVIDOR, 4);
  EXPECT_EQ(Linha.TITULO, QString(100, QLatin1Char('x')));
}

// Creating the frame already announces index 0. Down moves the selection and announces it; Return
// and Space announce the current row again without moving it.
TEST(FrameServidores, PrimeiroSelecionadoNaCriacaoESetaParaBaixoSelecionaOSegundo) {
  TAnuncios A;
  std::unique_ptr<TViewFrameServidores> F(
      TViewFrameServidoresFactory::CreateNew(nullptr, TresServidores(), A.Callback()));
  EXPECT_EQ(A.Indices, QList<int>{0});
  EXPECT_EQ(F->ServidorIndex(), 0);
  QTest::keyClick(F.get(), Qt::Key_Down);
  EXPECT_EQ(A.Indices, (QList<int>{0, 1}));
  EXPECT_EQ(F->ServidorIndex(), 1);
  QTest::keyClick(F.get(), Qt::Key_Return);
  QTest::keyClick(F.get(), Qt::Key_Space);
  EXPECT_EQ(A.Indices, (QList<int>{0, 1, 1, 1}));
  QTest::keyClick(F.get(), Qt::Key_Up);
  EXPECT_EQ(A.Indices.last(), 0);
}

// A wheel step is 120 in angleDelta: two moves of -60 add up to one row down, the first alone
// moves nothing, and -120 moves one row at once.
TEST(FrameServidores, TouchpadMudaALinhaQuandoOsPequenosMovimentosSomamUmPasso) {
  TAnuncios A;
  std::unique_ptr<TViewFrameServidores> F(
      TViewFrameServidoresFactory::CreateNew(nullptr, TresServidores(), A.Callback()));
  F->resize(500, 222);
  F->show();
  ASSERT_EQ(F->LinhaAtual(), 0);
  const auto Rolar = [&F](int Angulo) {
    // pixelDelta is a quarter of angleDelta; the phase is ScrollUpdate and the direction is not
    // inverted.
    QWheelEvent Roda(QPointF(10, 10), QPointF(10, 10), QPoint(0, Angulo / 4), QPoint(0, Angulo), Qt::NoButton,
                     Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(F->viewport(), &Roda);
  };
  Rolar(-60);
  EXPECT_EQ(F->LinhaAtual(), 0);
  Rolar(-60);
  EXPECT_EQ(F->LinhaAtual(), 1);
  Rolar(-120);
  EXPECT_EQ(F->LinhaAtual(), 2);
}

// While the button is held, the pressed row is selected and painted silver (192,192,192). The
// release restores its colour and announces index 2.
TEST(FrameServidores, CliqueSelecionaALinhaEBotaoPressionadoPintaPrata) {
  TAnuncios A;
  std::unique_ptr<TViewFrameServidores> F(
      TViewFrameServidoresFactory::CreateNew(nullptr, TresServidores(), A.Callback()));
  F->resize(500, 222);
  F->show();
  const QPoint Terceira = F->GetPanelBounds(2).center();
  QTest::mousePress(F->viewport(), Qt::LeftButton, {}, Terceira);
  EXPECT_EQ(F->ServidorIndex(), 2);
  EXPECT_TRUE(F->MouseDownAtivo());
  EXPECT_EQ(F->CorLinha(2), QColor(192, 192, 192));
  QTest::mouseRelease(F->viewport(), Qt::LeftButton, {}, Terceira);
  EXPECT_FALSE(F->MouseDownAtivo());
  EXPECT_NE(F->CorLinha(2), QColor(192, 192, 192));
  EXPECT_EQ(A.Indices.last(), 2);
}

// Selected unfocused (234,244,255), other row (242,242,242), selected focused (198,225,255),
// hovered other row (230,230,230), hovered selected row (152,190,254).
TEST(FrameServidores, CoresDasLinhas) {
  TAnuncios A;
  std::unique_ptr<TViewFrameServidores> F(
      TViewFrameServidoresFactory::CreateNew(nullptr, TresServidores(), A.Callback()));
  F->resize(500, 222);
  F->show();
  F->clearFocus();
  EXPECT_EQ(F->CorLinha(0), QColor(234, 244, 255)); // selected
  EXPECT_EQ(F->CorLinha(1), QColor(242, 242, 242));
  F->activateWindow();
  F->setFocus();
  // Focus arrives after activation is processed, so the test waits for it before checking colours.
  ASSERT_TRUE(QTest::qWaitFor([&F] { return F->hasFocus(); }));
  QEvent Sair(QEvent::Leave); // the activation may have put the pointer over a row
  QCoreApplication::sendEvent(F.get(), &Sair);
  EXPECT_EQ(F->CorLinha(0), QColor(198, 225, 255)); // selected, list focused
  QTest::mouseMove(F->viewport(), F->GetPanelBounds(1).center());
  EXPECT_EQ(F->CorLinha(1), QColor(230, 230, 230));
  QTest::mouseMove(F->viewport(), F->GetPanelBounds(0).center());
  EXPECT_EQ(F->CorLinha(0), QColor(152, 190, 254));
}

// In single mode the frame has one row that is painted as selected. It takes no focus, and neither
// a key nor a click starts a mouse-down state.
TEST(FrameServidores, ModoUnicoIgnoraEntradaENaoChamaNinguem) {
  TScrollBox Scroll;
  TServidor S = Servidor(QStringLiteral("10.0.0.9"), QStringLiteral("loja"), TTipoServidor::tsLoja);
  auto *F = TViewFrameServidoresFactory::CreateNew(nullptr, S, true);
  TFrameServidores::AddFrame(Scroll, F);
  Scroll.resize(618, 91);
  Scroll.show();
  EXPECT_TRUE(F->ServidorUnico());
  EXPECT_EQ(F->Linhas().size(), 1);
  EXPECT_EQ(F->CorLinha(0), QColor(234, 244, 255));
  QTest::keyClick(F, Qt::Key_Down);
  QTest::mouseClick(F->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(F->MouseDownAtivo());
  EXPECT_EQ(F->focusPolicy(), Qt::NoFocus);

  // Creating with false gives a frame whose CustomDrawColors is false.
  auto *SemCores = TViewFrameServidoresFactory::CreateNew(nullptr, S, false);
  EXPECT_FALSE(SemCores->CustomDrawColors());
  delete SemCores;
}

// AddFrame puts the frame into the scroll box as its only control. Once pending events have run,
// the frame is as wide as the viewport. FocusServidorControl gives it focus, and RemoveAllControls
// leaves the scroll box empty.
TEST(FrameServidores, ScrollBoxAdicionaFocaERemoveTudo) {
  TAnuncios A;
  TScrollBox Scroll;
  Scroll.resize(620, 222);
  Scroll.show();
  TFrameServidores::AddFrame(Scroll,
                             TViewFrameServidoresFactory::CreateNew(nullptr, TresServidores(), A.Callback()));
  ASSERT_EQ(Scroll.ControlCount(), 1);
  // The width is compared only after queued events run.
  QCoreApplication::processEvents();
  EXPECT_EQ(Scroll.Controls().first()->width(), Scroll.viewport()->width());
  Scroll.activateWindow();
  TFrameServidores::FocusServidorControl(Scroll);
  EXPECT_EQ(QApplication::focusWidget(), Scroll.Controls().first());
  TFrameServidores::RemoveAllControls(Scroll);
  EXPECT_EQ(Scroll.ControlCount(), 0);
}
