// The conclusion and the failure list.
#include "View/Etapa/Conclusao.h"
#include "Engine/FalhasInstalacao.h"
#include "KapBuildSettings.h"
#include "View/Componentes/DelegadoErro.h"
#include "View/Componentes/LabelClicavel.h"
#include "View/Componentes/ListaErros.h"
#include "View/Componentes/ModeloErros.h"
#include "View/Componentes/ScrollBox.h"
#include "View/ErrosInstalacao.h"
#include "View/Frame/Servidores.h"
#include "support/FakePlatform.h"
#include "ui/Apoio/Janela.h"
#include "ui/Apoio/MensagensRoteirizadas.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Builds the one store server that every conclusion test hands to the view. Its Database
// "loja_centro" is what the servers frame later shows as the title of its single line.
TServidor ServidorExemplo() {
  TServidor S;
  S.IP = QStringLiteral("192.168.0.10");
  S.Database = QStringLiteral("loja_centro");
  S.Tipo = TTipoServidor::tsLoja;
  S.Filial = {1, QStringLiteral("LOJA CENTRO"), QStringLiteral("12345678000199")};
  return S;
}

// One row of the parameter table. It holds the shortcuts chosen and whether one installation
// failure is passed in. It also holds the exact terminal-type label expected, whether the cashier
// success panel shows instead of the plain terminal label, and whether the success panel shows at
// all.
struct TCasoConclusao {
  TAtalhos Atalhos;
  bool ComFalhas;
  const char *TipoTerminal;
  bool LinhasCaixa;
  bool SucessoVisivel;
};
} // namespace

class ConclusaoCasos : public ::testing::TestWithParam<TCasoConclusao> {};

TEST_P(ConclusaoCasos, TextosEPaineis) {
  const TCasoConclusao &C = GetParam();
  TErrosInstalacao Erros;
  // A single failure with an empty article link is enough to bring up the failure panel; the table
  // pairs that case with a hidden success panel.
  if (C.ComFalhas)
    Erros.append({QStringLiteral("T"), QStringLiteral("D"), QString()});
  // The view is never shown, so every check below asks for visibility relative to an ancestor
  // rather than on screen.
  TViewEtapaConclusao V(nullptr, ServidorExemplo(), {3, QStringLiteral("JOÃO"), {}, false}, Erros, C.Atalhos);
  EXPECT_EQ(V.LabelTipoTerminal->text(), QString::fromUtf8(C.TipoTerminal));
  // isVisibleTo reports whether the widget would be visible once the given ancestor is shown, so
  // it reflects the view's show and hide choices without a window on screen.
  EXPECT_EQ(V.PanelSucessoCaixa->isVisibleTo(V.PanelSucesso), C.LinhasCaixa);
  // The cashier panel and the plain terminal label are exclusive: exactly one of them is expected
  // for each case.
  EXPECT_EQ(V.LabelSucessoTerminal->isVisibleTo(V.PanelSucesso), !C.LinhasCaixa);
  EXPECT_EQ(V.PanelSucesso->isVisibleTo(&V), C.SucessoVisivel);
  EXPECT_EQ(V.PanelFalha->isVisibleTo(&V), C.ComFalhas);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ConclusaoCasos,
    ::testing::Values(
        TCasoConclusao{{TTipoTerminal::ttCaixa, TTipoTerminal::ttRetaguarda},
                       false,
                       "Terminal do tipo: Caixa, Retaguarda",
                       true,
                       true},
        TCasoConclusao{{TTipoTerminal::ttBalcao}, false, "Terminal do tipo: Balcão", false, true},
        TCasoConclusao{{}, false, "Terminal do tipo: ", false, true},
        TCasoConclusao{TAtalhos::Todos(), false, "Terminal do tipo: Caixa, Balcão, Retaguarda", true, true},
        TCasoConclusao{{TTipoTerminal::ttCaixa}, true, "Terminal do tipo: Caixa", true, false}),
    [](const ::testing::TestParamInfo<TCasoConclusao> &Info) { return "Caso" + std::to_string(Info.index); });

// The static text builder and the label of a constructed view must agree, so the label is taken
// from that builder.
TEST(Conclusao, UsuarioResponsavelEServidor) {
  EXPECT_EQ(TViewEtapaConclusao::TextoUsuarioResponsavel({12, QStringLiteral("MARIA"), {}, false}, 0),
            QStringLiteral("Usuário responsável pela instalação: 12 - MARIA"));
  TViewEtapaConclusao V(nullptr, ServidorExemplo(), {12, QStringLiteral("MARIA"), {}, false}, {}, {});
  EXPECT_EQ(V.LabelUsuarioResponsavel->text(),
            QStringLiteral("Usuário responsável pela instalação: 12 - MARIA"));
  // The server scroll box must hold exactly one control before it is cast. A failed cast yields
  // null and stops the test instead of crashing on the next lines.
  ASSERT_EQ(V.ScrollServidor->ControlCount(), 1);
  auto *Frame = qobject_cast<TViewFrameServidores *>(V.ScrollServidor->Controls().first());
  ASSERT_NE(Frame, nullptr);
  // One server in the frame puts it in its single-server mode, with default colours.
  EXPECT_TRUE(Frame->ServidorUnico());
  EXPECT_FALSE(Frame->CustomDrawColors());
  EXPECT_EQ(Frame->Linhas().first().TITULO, QStringLiteral("loja_centro"));
  EXPECT_EQ(V.windowTitle(), QStringLiteral("Passo 6 de 6 - Conclusão"));
}

// Three failures, only the middle one with an article link, so an empty link must come back from
// the model as an empty string.
TEST(ErrosInstalacao, UmPainelPorFalhaNaOrdemDaLista) {
  const TErrosInstalacao Erros = {
      {QStringLiteral("Primeira"), QStringLiteral("Descrição 1"), QString()},
      {QStringLiteral("Segunda"), QStringLiteral("Descrição 2"), QStringLiteral("https://ajuda/2")},
      {QStringLiteral("Terceira"), QStringLiteral("Descrição 3"), QString()}};
  TViewErrosInstalacao V(nullptr, Erros);
  EXPECT_EQ(V.windowTitle(), QStringLiteral("Falhas ocorridas durante a instalação"));
  EXPECT_EQ(V.Button1->text(), QStringLiteral("Voltar para tela de conclusão"));
  // The list must display the dialog's own model, otherwise the indexes taken from Modelo below
  // would not match the rows drawn.
  ASSERT_EQ(V.ScrollErros->model(), V.Modelo);
  ASSERT_EQ(V.Modelo->rowCount(), 3);
  // Showing the dialog and processing events lets the list lay out, so visualRect returns real
  // positions instead of empty rectangles.
  V.show();
  QCoreApplication::processEvents();
  // Starting at -1 lets the first row, at top 0, pass the strict comparison.
  int Anterior = -1;
  for (int I = 0; I < 3; ++I) {
    const QModelIndex Indice = V.Modelo->index(I);
    EXPECT_EQ(Indice.data(Qt::DisplayRole).toString(), Erros[I].Titulo);
    EXPECT_EQ(Indice.data(TModeloErros::PapelDescricao).toString(), Erros[I].Descricao);
    EXPECT_EQ(Indice.data(TModeloErros::PapelLinkArtigo).toString(), Erros[I].LinkArtigo);
    // One panel under the other, in the list's order, each 80 high and 2 apart.
    const QRect Linha = V.ScrollErros->visualRect(Indice);
    EXPECT_GT(Linha.top(), Anterior);
    // A row's height counts the gap below its panel, so rows laid end to end leave that gap
    // between panels.
    EXPECT_EQ(Linha.height(), TDelegadoErro::AlturaPainel + TDelegadoErro::MargemAbaixo);
    Anterior = Linha.top();
  }
  // The title font and the link font are checked apart from the rows, through the delegate's
  // static font helpers.
  EXPECT_TRUE(TDelegadoErro::FonteTitulo().bold());
  EXPECT_TRUE(TDelegadoErro::FonteLink(V.ScrollErros->font()).underline());
}

// Eight failures make the list taller than its viewport. The maximum above one step shows there is
// room to move by a full step.
TEST(ErrosInstalacao, RodaDoMouseRolaUmaLinhaPorPasso) {
  TErrosInstalacao Erros;
  for (int I = 0; I < 8; ++I)
    Erros.append({QStringLiteral("Falha %1").arg(I), QStringLiteral("Descrição"), QString()});
  TViewErrosInstalacao V(nullptr, Erros);
  V.show();
  QCoreApplication::processEvents();
  QScrollBar *Barra = V.ScrollErros->verticalScrollBar();
  ASSERT_GT(Barra->maximum(), 17);
  ASSERT_EQ(Barra->singleStep(), 17);
  // An angle delta of -120 is one notch of a standard wheel turned downward. With a null pixel
  // delta the list must act on the angle, and one notch moves exactly one single step, 17, not
  // several lines.
  QWheelEvent Roda(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(V.ScrollErros->viewport(), &Roda);
  EXPECT_EQ(Barra->value(), 17);
}

// Four touchpad updates each carry an angle delta of -30 and a pixel delta of -10. The angles add
// up to 120, one notch, and the bar ends at 17, one step, rather than at the 40 pixels the pixel
// deltas add up to.
TEST(ErrosInstalacao, TouchpadRolaQuandoOsPequenosMovimentosSomamUmPasso) {
  TErrosInstalacao Erros;
  for (int I = 0; I < 8; ++I)
    Erros.append({QStringLiteral("Falha %1").arg(I), QStringLiteral("Descrição"), QString()});
  TViewErrosInstalacao V(nullptr, Erros);
  V.show();
  QCoreApplication::processEvents();
  QScrollBar *Barra = V.ScrollErros->verticalScrollBar();
  ASSERT_GT(Barra->maximum(), 17);
  for (int I = 0; I < 4; ++I) {
    QWheelEvent Roda(QPointF(10, 10), QPointF(10, 10), QPoint(0, -10), QPoint(0, -30), Qt::NoButton,
                     Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(V.ScrollErros->viewport(), &Roda);
  }
  EXPECT_EQ(Barra->value(), 17);
}

// The entries that send the user to an article: the whole description shows inside
// its panel (ending with "consulte o artigo no link abaixo."), and the link is below it.
TEST(ErrosInstalacao, FalhasComArtigoMostramADescricaoInteiraEOLink) {
  // The libraries' entries with their longest texts: the folder, the regsvr32 and the
  // cause of a 32-bit library in a Wine prefix; the entry of a Wine without 32 bits.
  const Platform::TDestinoBiblioteca Destino = Platform::DestinoDaBiblioteca(
      Platform::TArquiteturaPE::X86, {"/home/maria.souza/.wine/drive_c/windows/system32/",
                                      "/home/maria.souza/.wine/drive_c/windows/syswow64/"});
  const TErrosInstalacao Erros = {
      TFalhasInstalacao::GrFinger(
          TFalhaBiblioteca::De(TFalhaBiblioteca::TCausa::Registro,
                               QStringLiteral("/media/dados/SistemaKAP/SistemaKAP_ret/grFingerX.dll"),
                               Destino, Platform::TResultadoRegistro::NaoCarregou)),
      TFalhasInstalacao::Midas(TFalhaBiblioteca::De(TFalhaBiblioteca::TCausa::Registro,
                                                    QString::fromStdString(Destino.Pasta) + "midas.dll",
                                                    Destino, Platform::TResultadoRegistro::RegistroFalhou)),
      TFalhasInstalacao::SemExecucao32Bits(Platform::TExecucao32Bits::WineSem32Bits),
      TFalhasInstalacao::SemAdaptadorDeRede(),
      TFalhasInstalacao::FonteOrator(),
      TFalhasInstalacao::DicaTolv(),
      // A description twice as long as any the system has: its row grows to hold it.
      {QStringLiteral("Título"),
       TFalhasInstalacao::DicaTolv().Descricao + QLatin1Char(' ') + TFalhasInstalacao::DicaTolv().Descricao,
       QStringLiteral("https://ajuda/1")}};
  // The last entry doubles the longest description. Its row must grow past the one before it,
  // which holds a single copy.
  TViewErrosInstalacao V(nullptr, Erros);
  V.show();
  QCoreApplication::processEvents();
  ASSERT_EQ(V.Modelo->rowCount(), Erros.size());
  EXPECT_GT(V.ScrollErros->visualRect(V.Modelo->index(Erros.size() - 1)).height(),
            V.ScrollErros->visualRect(V.Modelo->index(Erros.size() - 2)).height());
  // The text is measured with the list's own font, word-wrapped inside the description rectangle
  // the delegate computes. The wrapped text must then end within that rectangle and within the
  // panel.
  const QFontMetrics Medidas(V.ScrollErros->font());
  for (int I = 0; I < Erros.size(); ++I) {
    const TerroInstalacao &Erro = Erros[I];
    EXPECT_TRUE(Erro.Descricao.endsWith(QStringLiteral("consulte o artigo no link abaixo.")))
        << Erro.Titulo.toStdString();
    // Geometria derives the panel, description and link rectangles from the row rectangle alone,
    // so the test can recompute where the delegate paints.
    const TDelegadoErro::TGeometria G =
        TDelegadoErro::Geometria(V.ScrollErros->visualRect(V.Modelo->index(I)));
    const QRect Texto =
        Medidas.boundingRect(G.Descricao, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Erro.Descricao);
    EXPECT_LE(Texto.bottom(), G.Descricao.bottom()) << Erro.Titulo.toStdString();
    EXPECT_LE(Texto.right(), G.Painel.right()) << Erro.Titulo.toStdString();
    EXPECT_LE(G.Descricao.right(), G.Painel.right());
    // The link sits below the whole description and still inside the panel, so the two never
    // overlap.
    EXPECT_GE(G.Link.top(), G.Descricao.bottom());
    EXPECT_LE(G.Link.bottom(), G.Painel.bottom());
    EXPECT_FALSE(Erro.LinkArtigo.isEmpty());
    EXPECT_EQ(V.Modelo->index(I).data(TModeloErros::PapelLinkArtigo).toString(), Erro.LinkArtigo);
  }
}

// The failure of the video channel's shortcut names it as the desktop shows it; no
// placeholder of the original text reaches the user.
TEST(ErrosInstalacao, FalhaDoAtalhoDoCanalNomeiaOAtalho) {
  const TerroInstalacao Erro = TFalhasInstalacao::DicaTolv();
  EXPECT_EQ(Erro.Titulo, QStringLiteral("Erro ao criar o atalho para o canal de vídeos Tolv Prela Kap"));
  EXPECT_TRUE(Erro.Descricao.startsWith(QStringLiteral(
      "Ocorreu uma falha ao criar o atalho \"Tolv Prela Kap - YouTube\" na área de trabalho.")));
  // A '#' anywhere in the title or the description would mean a placeholder was left unreplaced.
  EXPECT_FALSE(Erro.Titulo.contains(QLatin1Char('#')) || Erro.Descricao.contains(QLatin1Char('#')));
}

// A click on the link opens the article; a click beside it, or on a row without one,
// opens nothing.
TEST(ErrosInstalacao, LinkDoArtigoAbreOEndereco) {
  // The guard records each URL the code asks to open in OpenedUrls instead of opening it.
  FakePlatformGuard Fake;
  TViewErrosInstalacao V(nullptr,
                         {{QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("https://ajuda/9")},
                          {QStringLiteral("U"), QStringLiteral("E"), QString()}});
  V.show();
  QCoreApplication::processEvents();
  // Each click lands at an offset from the top-left of the row's link rectangle. The same offset
  // (5, 8) is used on the row with a link and on the row without one.
  const auto Clicar = [&](int Linha, QPoint Ponto) {
    const QRect Retangulo = V.ScrollErros->visualRect(V.Modelo->index(Linha));
    const QRect Link = TDelegadoErro::Geometria(Retangulo).Link;
    QTest::mouseClick(V.ScrollErros->viewport(), Qt::LeftButton, Qt::NoModifier, Link.topLeft() + Ponto);
  };
  Clicar(0, QPoint(400, 8)); // beside the link
  Clicar(1, QPoint(5, 8));   // where a link would be
  EXPECT_TRUE(Fake->OpenedUrls.empty());
  // Only this click, inside the first row's link, is expected to open anything, and it must open
  // that row's own address.
  Clicar(0, QPoint(5, 8));
  ASSERT_EQ(Fake->OpenedUrls.size(), 1u);
  EXPECT_EQ(Fake->OpenedUrls[0], "https://ajuda/9");
}

TEST(Conclusao, AbraUmChamadoAbreOSuporte) {
  FakePlatformGuard Fake;
  TViewEtapaConclusao V(nullptr, ServidorExemplo(), {}, {}, {TTipoTerminal::ttCaixa});
  // The click handler is called directly; it must open the support address from the build settings
  // exactly once.
  V.LabelAbraChamadoClick();
  ASSERT_EQ(Fake->OpenedUrls.size(), 1u);
  EXPECT_EQ(Fake->OpenedUrls[0], std::string(KapBuildSettings::UrlSuporteTecnico));
}

// The maker's team identifies with the password of the day and has no user record: the
// conclusion says so in words, never "0 - ".
TEST(Conclusao, SenhaDoDiaDizQuemInstalouEmPalavras) {
  FakePlatformGuard Fake;
  TJanelaTeste J;
  J.Alterar([](TDadosAssistente &D) {
    D.Sessao.DefinirServidor(ServidorExemplo());
    // A user type of 1 together with an empty user record is the password-of-the-day case the
    // test's heading describes.
    D.TipoUsuario = 1;
    D.Sessao.DefinirUsuario(TUsuario());
    D.Sessao.DefinirAtalhos(TAtalhos::Todos());
  });
  // Unlike the other tests, the conclusion here is reached through the test window from the
  // assistant's data. The label is therefore built from the session, not from arguments given to
  // the view.
  J.IrParaConclusao();
  auto *V = J.View<TViewEtapaConclusao>();
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->LabelUsuarioResponsavel->text(),
            QStringLiteral("Usuário responsável pela instalação: Time Tolv Kap (senha do dia)"));
}
