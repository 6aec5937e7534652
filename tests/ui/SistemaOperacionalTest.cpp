// The operating-system check at window creation.
#include "Dialogos/SistemaOperacionalObsoleto.h"
#include "Helper/SistemaOperacionalObsoleto.h"
#include "KapBuildSettings.h"
#include "View/Componentes/LabelClicavel.h"
#include "View/Principal.h"
#include "support/FakePlatform.h"
#include "ui/Apoio/MensagensRoteirizadas.h"
#include "ui/Apoio/Modal.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Reads the warning, then presses its button.
TRespostaModal ResponderAviso(QString &Mensagem) {
  // The answer captures Mensagem by reference, so the caller's string must outlive it.
  return TRespostaModal([&Mensagem](QWidget *Modal) {
    auto *Aviso = qobject_cast<TViewSistemaOperacionalObsoleto *>(Modal);
    ASSERT_NE(Aviso, nullptr);
    Mensagem = Aviso->lblMsg->text();
    Aviso->btnOK->click();
  });
}
} // namespace

TEST(SistemaOperacional, VistaMostraOAvisoERecusa) {
  FakePlatformGuard Fake;
  // With this version the check refuses, after showing the warning about Windows Vista.
  Fake->Version = Platform::TWindowsVersion{2, 6, 0};
  QString Mensagem;
  auto R = ResponderAviso(Mensagem);
  EXPECT_FALSE(TSistemaOperacionalObsoletoHelper::VerificarSistemaOperacional());
  EXPECT_EQ(Mensagem,
            QStringLiteral("Não será possível prosseguir com a instalação neste computador. O instalador "
                           "de terminais não é compatível com Windows Vista."));
}

TEST(SistemaOperacional, VersoesAceitasAbremSemAviso) {
  FakePlatformGuard Fake;
  for (const auto &Versao : {std::optional<Platform::TWindowsVersion>(Platform::TWindowsVersion{2, 6, 1}),
                             std::optional<Platform::TWindowsVersion>(Platform::TWindowsVersion{2, 10, 0}),
                             std::optional<Platform::TWindowsVersion>(Platform::TWindowsVersion{2, 6, 4}),
                             std::optional<Platform::TWindowsVersion>(Platform::TWindowsVersion{2, 11, 0}),
                             std::optional<Platform::TWindowsVersion>()}) {
    Fake->Version = Versao;
    EXPECT_TRUE(TSistemaOperacionalObsoletoHelper::VerificarSistemaOperacional());
  }
}

TEST(SistemaOperacional, JanelaEmSistemaRecusadoTerminaOPrograma) {
  FakePlatformGuard Fake;
  // With this version the warning ends with "Windows XP."
  Fake->Version = Platform::TWindowsVersion{2, 5, 1};
  TMensagensRoteirizadas Mensagens;
  QString Mensagem;
  auto R = ResponderAviso(Mensagem);
  TViewPrincipal Janela;
  // The window marks the system as refused but is still fully set up on its initial step.
  EXPECT_TRUE(Janela.SistemaRecusado());
  EXPECT_TRUE(Mensagem.endsWith(QStringLiteral("Windows XP.")));
  EXPECT_EQ(Janela.Assistente().Etapa(), TEtapaInstalacao::eiInicial); // the window is still set up
  // A refused window closes without asking anything, so no message is recorded.
  EXPECT_TRUE(Janela.close());                                         // and ends without asking
  EXPECT_EQ(Mensagens.Quantidade(), 0);
}

TEST(SistemaOperacional, AvisoTemLayoutELinkDoArtigo) {
  FakePlatformGuard Fake;
  TViewSistemaOperacionalObsoleto Aviso;
  EXPECT_EQ(Aviso.windowTitle(), QStringLiteral("Aviso"));
  EXPECT_EQ(Aviso.size(), QSize(397, 137));
  // The warning's fixed geometry, checked to the pixel.
  EXPECT_EQ(Aviso.lblMsg->geometry(), QRect(56, 8, 337, 63));
  EXPECT_EQ(Aviso.btnOK->text(), QStringLiteral("Ok"));
  EXPECT_EQ(Aviso.btnOK->size(), QSize(75, 25));
  // A click on the link label opens exactly one URL, the one in the build settings.
  QTest::mouseClick(Aviso.LabelLink, Qt::LeftButton);
  ASSERT_EQ(Fake->OpenedUrls.size(), 1u);
  EXPECT_EQ(Fake->OpenedUrls[0], std::string(KapBuildSettings::UrlSoObsoleto));
}
