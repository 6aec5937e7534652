// The user-type step inside the wizard window.
#include "View/Etapa/SelTipoUsuario.h"
#include "View/Componentes/ScrollBox.h"
#include "View/Etapa/Autenticacao.h"
#include "View/Etapa/Inicial.h"
#include "View/Frame/Servidores.h"
#include "ui/Apoio/Janela.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The server set by hand; the tile on the user-type step must hold exactly this value.
TServidor Servidor() {
  TServidor S;
  S.IP = QStringLiteral("192.168.0.10");
  S.Database = QStringLiteral("loja_centro");
  S.Usuario = QStringLiteral("root");
  S.Tipo = TTipoServidor::tsLoja;
  S.Filial = {1, QStringLiteral("LOJA CENTRO"), QStringLiteral("12345678000195")};
  return S;
}

// From the initial view, a rewind to the server step moves on to the user-type step
// with the server set by hand.
void IrParaTipoUsuario(TJanelaTeste &J) {
  // Clicks the advanced label only while no installation mode is set, then puts the server into
  // the session and rewinds to step 1; the tests expect step 2 after this.
  if (auto *Inicial = J.View<TViewEtapaInicial>();
      Inicial && Inicial->ModoInstalacao() == TModoInstalacao::miIndefinido)
    Inicial->LabelAvancadoClick();
  J.Alterar([&](TDadosAssistente &D) { D.Sessao.DefinirServidor(Servidor()); });
  J->Retornar(TEtapaInstalacao::eiEtapa1_Servidores);
  TJanelaTeste::ProcessarEventos();
}

TEST(SelTipoUsuario, ShowsTheChosenServerAndTheTwoKindsOfUser) {
  TJanelaTeste J;
  IrParaTipoUsuario(J);
  auto *V = J.View<TViewEtapaSelTipoUsuario>();
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(J->Assistente().Etapa(), TEtapaInstalacao::eiEtapa2_SelUsuario);
  EXPECT_EQ(J->LabelTitulo()->text(), QStringLiteral("Passo 2 de 6 - Selecione o Tipo de Usuário"));
  EXPECT_EQ(V->size(), QSize(660, 290));
  EXPECT_EQ(V->LabelServidor->text(), QStringLiteral("Servidor selecionado:"));
  EXPECT_EQ(V->rgTipoUsuario->title(), QStringLiteral("Selecione o tipo de usuário:"));
  EXPECT_EQ(V->rgTipoUsuario->font().pixelSize(), 13);
  EXPECT_EQ(V->GrupoTipoUsuario->button(0)->text(), QStringLiteral("Usuário do Tolv Kap"));
  EXPECT_EQ(V->GrupoTipoUsuario->button(1)->text(), QStringLiteral("Time Tolv Kap"));
  // The items in the group's face, not in the application's default one.
  for (QAbstractButton *Item : V->GrupoTipoUsuario->buttons()) {
    EXPECT_EQ(Item->font().family().toStdString(), "Arial") << Item->text().toStdString();
    EXPECT_EQ(Item->font().pixelSize(), 13) << Item->text().toStdString();
  }
  // The store user (index 0) is selected without a click, so Próximo is enabled right away.
  EXPECT_EQ(V->ItemIndex(), 0);
  EXPECT_EQ(V->TipoUsuario(), 0);
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
  EXPECT_TRUE(J.Visivel(J->ButtonAnterior));
  // Exactly one tile, drawn as a single server with custom colours and holding the server set by
  // hand.
  const auto Frames = V->ScrollServidor->findChildren<TViewFrameServidores *>();
  ASSERT_EQ(Frames.size(), 1);
  EXPECT_TRUE(Frames.first()->ServidorUnico());
  EXPECT_TRUE(Frames.first()->CustomDrawColors());
  EXPECT_EQ(Frames.first()->Servidores().first(), Servidor());
}

// Without a click, Próximo leads to the user's login (type 0), where Próximo starts disabled.
TEST(SelTipoUsuario, WithoutAClickTheUserOfTheRetailSystemGoesOn) {
  TJanelaTeste J;
  IrParaTipoUsuario(J);
  J->ButtonProximo->click();
  TJanelaTeste::ProcessarEventos();
  auto *A = J.View<TViewEtapaAutenticacao>();
  ASSERT_NE(A, nullptr);
  EXPECT_EQ(A->TipoUsuario(), 0);
  EXPECT_EQ(J->LabelTitulo()->text(), QStringLiteral("Passo 3 de 6 - Usuário responsável pela instalação"));
  EXPECT_FALSE(J->ButtonProximo->isEnabled());
}

TEST(SelTipoUsuario, TheMakersTeamGetsThePasswordOfTheDayAndGoingBackKeepsTheChoice) {
  TJanelaTeste J;
  IrParaTipoUsuario(J);
  auto *V = J.View<TViewEtapaSelTipoUsuario>();
  QRadioButton *Time = qobject_cast<QRadioButton *>(V->GrupoTipoUsuario->button(1));
  // The click lands at x = 6, mid-height, where the radio indicator sits.
  QTest::mouseClick(Time, Qt::LeftButton, {}, QPoint(6, Time->height() / 2));
  EXPECT_EQ(V->TipoUsuario(), 1);
  J->ButtonProximo->click();
  TJanelaTeste::ProcessarEventos();
  ASSERT_NE(J.View<TViewEtapaAutenticacao>(), nullptr);
  EXPECT_EQ(J.View<TViewEtapaAutenticacao>()->TipoUsuario(), 1);
  EXPECT_EQ(J->LabelTitulo()->text(), QStringLiteral("Passo 3 de 6 - Senha do dia para a instalação"));

  // Going back recreates the user-type view, which still shows the team (index 1).
  J->ButtonAnterior->click();
  TJanelaTeste::ProcessarEventos();
  auto *Novo = J.View<TViewEtapaSelTipoUsuario>();
  ASSERT_NE(Novo, nullptr);
  EXPECT_EQ(Novo->ItemIndex(), 1); // kept until the user changes it
  EXPECT_TRUE(J->ButtonProximo->isEnabled());
}

} // namespace
