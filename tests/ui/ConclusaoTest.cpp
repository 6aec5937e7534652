// The conclusion and the failure list.
#include "View/Etapa/Conclusao.h"
#include "Engine/FalhasInstalacao.h"
#include "KapBuildSettings.h"
#include "View/Componentes/LabelClicavel.h"
#include "View/Componentes/ScrollBox.h"
#include "View/ErrosInstalacao.h"
#include "View/Frame/Servidores.h"
#include "View/PanelErro.h"
#include "support/FakePlatform.h"
#include "ui/Apoio/MensagensRoteirizadas.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
TServidor ServidorExemplo() {
  TServidor S;
  S.IP = QStringLiteral("192.168.0.10");
  S.Database = QStringLiteral("loja_centro");
  S.Tipo = TTipoServidor::tsLoja;
  S.Filial = {1, QStringLiteral("LOJA CENTRO"), QStringLiteral("12345678000199")};
  return S;
}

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
  if (C.ComFalhas)
    Erros.append({QStringLiteral("T"), QStringLiteral("D"), QString()});
  TViewEtapaConclusao V(nullptr, ServidorExemplo(), {3, QStringLiteral("JOÃO"), {}, false}, Erros, C.Atalhos);
  EXPECT_EQ(V.LabelTipoTerminal->text(), QString::fromUtf8(C.TipoTerminal));
  EXPECT_EQ(V.PanelSucessoCaixa->isVisibleTo(V.PanelSucesso), C.LinhasCaixa);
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

TEST(Conclusao, UsuarioResponsavelEServidor) {
  EXPECT_EQ(TViewEtapaConclusao::TextoUsuarioResponsavel({0, QString(), QString(), false}),
            QStringLiteral("Usuário responsável pela instalação: 0 - "));
  TViewEtapaConclusao V(nullptr, ServidorExemplo(), {12, QStringLiteral("MARIA"), {}, false}, {}, {});
  EXPECT_EQ(V.LabelUsuarioResponsavel->text(),
            QStringLiteral("Usuário responsável pela instalação: 12 - MARIA"));
  ASSERT_EQ(V.ScrollServidor->ControlCount(), 1);
  auto *Frame = qobject_cast<TViewFrameServidores *>(V.ScrollServidor->Controls().first());
  ASSERT_NE(Frame, nullptr);
  EXPECT_TRUE(Frame->ServidorUnico());
  EXPECT_FALSE(Frame->CustomDrawColors());
  EXPECT_EQ(Frame->Linhas().first().TITULO, QStringLiteral("loja_centro"));
  EXPECT_EQ(V.windowTitle(), QStringLiteral("Passo 6 de 6 - Conclusão"));
}

TEST(ErrosInstalacao, UmPainelPorFalhaNaOrdemDaLista) {
  const TErrosInstalacao Erros = {
      {QStringLiteral("Primeira"), QStringLiteral("Descrição 1"), QString()},
      {QStringLiteral("Segunda"), QStringLiteral("Descrição 2"), QStringLiteral("https://ajuda/2")},
      {QStringLiteral("Terceira"), QStringLiteral("Descrição 3"), QString()}};
  TViewErrosInstalacao V(nullptr, Erros);
  EXPECT_EQ(V.windowTitle(), QStringLiteral("Falhas ocorridas durante a instalação"));
  EXPECT_EQ(V.Button1->text(), QStringLiteral("Voltar para tela de conclusão"));
  const QList<QWidget *> Paineis = V.ScrollErros->Controls();
  ASSERT_EQ(Paineis.size(), 3);
  for (int I = 0; I < 3; ++I) {
    auto *Painel = qobject_cast<TPanelErro *>(Paineis[I]);
    ASSERT_NE(Painel, nullptr);
    EXPECT_EQ(Painel->Tag(), I);
    EXPECT_EQ(Painel->LabelTitulo->text(), Erros[I].Titulo);
    EXPECT_EQ(Painel->LabelDescricao->text(), Erros[I].Descricao);
    EXPECT_EQ(Painel->LabelAbreChamado != nullptr, !Erros[I].LinkArtigo.isEmpty());
  }
  auto *ComLink = qobject_cast<TPanelErro *>(Paineis[1]);
  EXPECT_EQ(ComLink->LabelAbreChamado->text(), QStringLiteral("Consulte o artigo"));
  EXPECT_EQ(ComLink->LabelAbreChamado->toolTip(), QStringLiteral("https://ajuda/2"));
  EXPECT_TRUE(ComLink->LabelTitulo->font().bold());
}

TEST(ErrosInstalacao, RodaDoMouseRolaUmaLinhaPorPasso) {
  TErrosInstalacao Erros;
  for (int I = 0; I < 8; ++I)
    Erros.append({QStringLiteral("Falha %1").arg(I), QStringLiteral("Descrição"), QString()});
  TViewErrosInstalacao V(nullptr, Erros);
  V.show();
  QCoreApplication::processEvents();
  QScrollBar *Barra = V.ScrollErros->verticalScrollBar();
  ASSERT_GT(Barra->maximum(), 17);
  QWheelEvent Roda(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(V.ScrollErros->viewport(), &Roda);
  EXPECT_EQ(Barra->value(), 17);
}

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
      TFalhasInstalacao::DicaTolv()};
  TViewErrosInstalacao V(nullptr, Erros);
  V.show();
  QCoreApplication::processEvents();
  const QList<QWidget *> Paineis = V.ScrollErros->Controls();
  ASSERT_EQ(Paineis.size(), Erros.size());
  for (QWidget *W : Paineis) {
    auto *Painel = qobject_cast<TPanelErro *>(W);
    ASSERT_NE(Painel, nullptr);
    const TerroInstalacao &Erro = Erros[Painel->Tag()];
    EXPECT_TRUE(Erro.Descricao.endsWith(QStringLiteral("consulte o artigo no link abaixo.")))
        << Erro.Titulo.toStdString();
    QLabel *Descricao = Painel->LabelDescricao;
    QWidget *Fundo = Descricao->parentWidget();
    EXPECT_LE(Descricao->geometry().right(), Fundo->width()) << Erro.Titulo.toStdString();
    EXPECT_LE(Descricao->heightForWidth(Descricao->width()), Descricao->height())
        << Erro.Titulo.toStdString();
    ASSERT_NE(Painel->LabelAbreChamado, nullptr);
    EXPECT_TRUE(Painel->LabelAbreChamado->isVisibleTo(Painel));
    EXPECT_GE(Painel->LabelAbreChamado->y(), Descricao->geometry().bottom());
    EXPECT_FALSE(Erro.LinkArtigo.isEmpty());
    EXPECT_EQ(Painel->LabelAbreChamado->toolTip(), Erro.LinkArtigo);
  }
}

TEST(ErrosInstalacao, LinkDoArtigoAbreOEndereco) {
  FakePlatformGuard Fake;
  TViewErrosInstalacao V(nullptr,
                         {{QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("https://ajuda/9")}});
  auto *Painel = qobject_cast<TPanelErro *>(V.ScrollErros->Controls().first());
  ASSERT_NE(Painel, nullptr);
  Painel->LabelAbreChamadoClick();
  ASSERT_EQ(Fake->OpenedUrls.size(), 1u);
  EXPECT_EQ(Fake->OpenedUrls[0], "https://ajuda/9");
}

TEST(Conclusao, AbraUmChamadoAbreOSuporte) {
  FakePlatformGuard Fake;
  TViewEtapaConclusao V(nullptr, ServidorExemplo(), {}, {}, {TTipoTerminal::ttCaixa});
  V.LabelAbraChamadoClick();
  ASSERT_EQ(Fake->OpenedUrls.size(), 1u);
  EXPECT_EQ(Fake->OpenedUrls[0], std::string(KapBuildSettings::UrlSuporteTecnico));
}
