// The wizard window: layout, buttons at each step, closing, Escape, rewinds.
#include "View/Componentes/LabelClicavel.h"
#include "View/Etapa/Conclusao.h"
#include "View/Etapa/Inicial.h"
#include "ui/Apoio/Janela.h"
#include "ui/Apoio/Modal.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using TTipo = TMensagensRoteirizadas::TTipo;

// The layout in numbers: the view panel starts below a 70 px header and is 330 px high, leaving 50
// px for the buttons; the view is inset by 20 px on each side, so 700 - 40 = 660 and 330 - 40 =
// 290.
TEST(Principal, JanelaTemTamanhosECaptionsDoAssistente) {
  TJanelaTeste J;
  EXPECT_EQ(J->windowTitle(), QStringLiteral("Assistente de instalação"));
  EXPECT_EQ(J->size(), QSize(700, 450));
  EXPECT_EQ(J->PanelView()->geometry(), QRect(0, 70, 700, 330));
  EXPECT_EQ(J->View()->geometry(), QRect(20, 20, 660, 290));
  EXPECT_EQ(J->ButtonAnterior->text(), QStringLiteral("Passo anterior"));
  // The two leading spaces are the gap that SetaDoProximoSeparadaDoTextoPelaLarguraDeDoisEspacos
  // measures against the arrow.
  EXPECT_EQ(J->ButtonProximo->text(), QStringLiteral("  Próximo passo"));
  EXPECT_EQ(J->ButtonFechar->text(), QStringLiteral("Fechar"));
  EXPECT_EQ(J->ButtonAnterior->size(), QSize(121, 28));
  EXPECT_EQ(J->ButtonProximo->size(), QSize(121, 28));
  EXPECT_EQ(J->ButtonFechar->size(), QSize(100, 28));
  // geometry().right() is x + width - 1, so this puts a 19 px margin right of Fechar: 700 - 19 - 1
  // = 680.
  EXPECT_EQ(J->ButtonFechar->geometry().right(), 700 - 19 - 1);
  // Próximo ends 5 + 5 px to the left of Fechar.
  EXPECT_EQ(J->ButtonProximo->geometry().right(), J->ButtonFechar->x() - 5 - 5 - 1);
  EXPECT_EQ(J->font().pixelSize(), 12);
  EXPECT_EQ(J->LabelTitulo()->font().pixelSize(), 16);
}

namespace {
// The columns of a picture of a button where the caption (dark) and the arrow (blue)
// show.
struct TColunas {
  // -1 stands for "not found" in each field.
  int UltimaDoTexto = -1;
  int PrimeiraDaSeta = -1;
  int UltimaDaSeta = -1;
};

// Scans columns left to right, skipping 3 px at the top and bottom. A pixel with blue more than 60
// above red counts as arrow, e.g. (40, 40, 200). A pixel with all channels under 110, e.g. (50,
// 50, 50), counts as caption, but only before the first arrow column is found.
TColunas Colunas(const QImage &Imagem) {
  TColunas C;
  for (int X = 0; X < Imagem.width(); ++X) {
    for (int Y = 3; Y < Imagem.height() - 3; ++Y) {
      const QColor Cor = Imagem.pixelColor(X, Y);
      if (Cor.blue() > Cor.red() + 60) {
        if (C.PrimeiraDaSeta < 0)
          C.PrimeiraDaSeta = X;
        C.UltimaDaSeta = X;
      } else if (Cor.red() < 110 && Cor.green() < 110 && Cor.blue() < 110 && C.PrimeiraDaSeta < 0) {
        C.UltimaDoTexto = X;
      }
    }
  }
  return C;
}
} // namespace

TEST(Principal, SetaDoProximoSeparadaDoTextoPelaLarguraDeDoisEspacos) {
  TJanelaTeste J;
  // Enabled so the button is painted in its enabled colours; Próximo starts disabled.
  J->ButtonProximo->setEnabled(true);
  const TColunas C = Colunas(J->ButtonProximo->grab().toImage());
  ASSERT_GE(C.UltimaDoTexto, 0);
  ASSERT_GT(C.PrimeiraDaSeta, C.UltimaDoTexto);
  // The blank columns between caption and arrow, e.g. 80 - 60 - 1 = 19 for text ending at 60 and
  // arrow starting at 80, must be at least the width of two spaces in the button's font.
  EXPECT_GE(C.PrimeiraDaSeta - C.UltimaDoTexto - 1,
            J->ButtonProximo->fontMetrics().horizontalAdvance(QStringLiteral("  ")));
  EXPECT_LT(C.UltimaDaSeta, J->ButtonProximo->width() - 3); // the whole arrow inside the button
  EXPECT_EQ(J->ButtonProximo->text(), QStringLiteral("  Próximo passo"));
}

TEST(Principal, NoInicioSoProximoDesabilitadoEFecharComLogo) {
  TJanelaTeste J;
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiInicial);
  EXPECT_EQ(J->LabelTitulo()->text(),
            QStringLiteral("Olá, seja bem-vindo ao assistente de instalação de terminais"));
  EXPECT_TRUE(J->ImageLogo()->isVisibleTo(&*J));
  EXPECT_FALSE(J.Visivel(J->ButtonAnterior));
  EXPECT_TRUE(J.Visivel(J->ButtonProximo));
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
  EXPECT_TRUE(J.Visivel(J->ButtonFechar));
  EXPECT_TRUE(J->ButtonFechar->isEnabled());
}

// The click on the automatic label enables Próximo; answering "no" must leave the window open and
// both buttons as they were.
TEST(Principal, FecharRespondidoNaoDeixaTudoComoEstava) {
  TJanelaTeste J;
  J.View<TViewEtapaInicial>()->LabelAutomaticoClick();
  J.Mensagens().Responder({false});
  J->ButtonFechar->click();
  EXPECT_TRUE(J->isVisible());
  EXPECT_EQ(J.Mensagens().Textos(TTipo::Confirm),
            QStringList{QStringLiteral("Quer realmente finalizar o assistente?")});
  // The confirmation defaults to "yes".
  EXPECT_TRUE(J.Mensagens().Mensagens().first().DefaultYes);
  EXPECT_TRUE(J->ButtonFechar->isEnabled());
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
}

// A "yes" closes the window and disables all three buttons.
TEST(Principal, FecharRespondidoSimFechaEDesabilitaOsBotoes) {
  TJanelaTeste J;
  J.Mensagens().Responder({true});
  J->ButtonFechar->click();
  EXPECT_FALSE(J->isVisible());
  EXPECT_FALSE(J->ButtonFechar->isEnabled());
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
  EXPECT_FALSE(J->ButtonAnterior->isEnabled());
}

// With Fechar enabled, Escape asks once; once Fechar is disabled, neither Escape on the view nor
// Shift+Escape on Próximo adds any message, of any kind.
TEST(Principal, EscapePedeConfirmacaoSoComFecharHabilitado) {
  TJanelaTeste J;
  J.Mensagens().Responder({false});
  QTest::keyClick(J->View(), Qt::Key_Escape);
  EXPECT_EQ(J.Mensagens().Textos(TTipo::Confirm).size(), 1);

  J->ButtonFechar->setEnabled(false);
  QTest::keyClick(J->View(), Qt::Key_Escape);
  QTest::keyClick(J->ButtonProximo, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_EQ(J.Mensagens().Quantidade(), 1);
  EXPECT_TRUE(J->isVisible());
}

// At the conclusion only Fechar stays visible, and the logo is hidden.
TEST(Principal, ConclusaoEsconderProximoEAnteriorELogo) {
  TJanelaTeste J;
  J.IrParaConclusao();
  ASSERT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa6_Feedback);
  ASSERT_NE(J.View<TViewEtapaConclusao>(), nullptr);
  EXPECT_EQ(J->LabelTitulo()->text(), QStringLiteral("Passo 6 de 6 - Conclusão"));
  EXPECT_FALSE(J.Visivel(J->ButtonAnterior));
  EXPECT_FALSE(J.Visivel(J->ButtonProximo));
  EXPECT_TRUE(J.Visivel(J->ButtonFechar));
  EXPECT_FALSE(J->ImageLogo()->isVisibleTo(&*J));
}

TEST(Principal, ConclusaoEListaDeFalhasSeRevezamSemMudarAEtapa) {
  TJanelaTeste J;
  // Two failures, the second with a link in its third field, so the conclusion shows the failure
  // panel.
  const TErrosInstalacao Falhas = {
      {QStringLiteral("Falha A"), QStringLiteral("Descrição A"), QString()},
      {QStringLiteral("Falha B"), QStringLiteral("Descrição B"), QStringLiteral("https://exemplo/1")}};
  J.Alterar([&](TDadosAssistente &D) { D.Erros = Falhas; });
  J.IrParaConclusao();
  auto *Conclusao = J.View<TViewEtapaConclusao>();
  ASSERT_NE(Conclusao, nullptr);
  EXPECT_TRUE(Conclusao->PanelFalha->isVisibleTo(Conclusao));
  EXPECT_FALSE(Conclusao->PanelSucesso->isVisibleTo(Conclusao));

  // The failure list replaces the conclusion under its own title while the step stays at 6, with
  // Próximo and Anterior still hidden.
  QTest::mouseClick(Conclusao->LabelDetalhes, Qt::LeftButton);
  J.ProcessarEventos();
  EXPECT_EQ(J->LabelTitulo()->text(), QStringLiteral("Falhas ocorridas durante a instalação"));
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa6_Feedback);
  EXPECT_FALSE(J.Visivel(J->ButtonProximo));
  EXPECT_FALSE(J.Visivel(J->ButtonAnterior));

  // RetornarViewFeedback brings back the conclusion with its step title.
  J->RetornarViewFeedback();
  J.ProcessarEventos();
  EXPECT_NE(J.View<TViewEtapaConclusao>(), nullptr);
  EXPECT_EQ(J->LabelTitulo()->text(), QStringLiteral("Passo 6 de 6 - Conclusão"));
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa6_Feedback);
}

TEST(Principal, TentarNovamenteSegueDaAutenticacaoComOMesmoServidorEUsuario) {
  TJanelaTeste J;
  J.Alterar([&](TDadosAssistente &D) {
    D.Erros = {{QStringLiteral("Falha"), QStringLiteral("Descrição"), QString()}};
    D.Sessao.DefinirUsuario({7, QStringLiteral("ANA"), QStringLiteral("x"), false});
  });
  J.IrParaConclusao();
  // The server is changed after the conclusion is reached; trying again must keep this changed
  // server, not the one from before.
  J.Alterar([&](TDadosAssistente &D) {
    TServidor Escolhido = D.Sessao.Servidor();
    Escolhido.IP = QStringLiteral("10.0.0.5");
    D.Sessao.DefinirServidor(Escolhido);
  });
  const TServidor Servidor = J->Assistente().Sessao().Servidor();
  auto *Conclusao = J.View<TViewEtapaConclusao>();
  ASSERT_NE(Conclusao, nullptr);
  Conclusao->ButtonInstalarNovamente->click();
  J.ProcessarEventos();
  EXPECT_EQ(J->Assistente().Sessao().Servidor(), Servidor);
  EXPECT_EQ(J->Assistente().Sessao().Usuario().ID, 7);
  // Trying again reopens the options step (step 4) with the same user, and Anterior is usable from
  // there.
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa4_InformacoesAdicionais);
  EXPECT_TRUE(J.Visivel(J->ButtonAnterior));
  EXPECT_TRUE(J->ButtonAnterior->isEnabled());
}
