// Messages as message boxes: captions, icons, buttons and default answers.
#include "Service/MessageBoxPresenter.h"
#include "ui/Apoio/Modal.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// What a box showed: its title, text, icon, buttons and default button.
struct TCaixaVista {
  QString Titulo;
  QString Texto;
  QMessageBox::Icon Icone = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Botoes;
  QMessageBox::StandardButton Padrao = QMessageBox::NoButton;
};

// Notes what the box shows, then presses Tecla on it.
TRespostaModal Observar(TCaixaVista &Vista, Qt::Key Tecla) {
  // Vista is held by reference, so it must outlive the returned object; it is filled in before the
  // key press answers the box.
  return TRespostaModal([&Vista, Tecla](QWidget *Modal) {
    auto *Caixa = qobject_cast<QMessageBox *>(Modal);
    ASSERT_NE(Caixa, nullptr);
    // standardButton gives NoButton when the box has no default button.
    Vista = {Caixa->windowTitle(), Caixa->text(), Caixa->icon(), Caixa->standardButtons(),
             Caixa->standardButton(Caixa->defaultButton())};
    QTest::keyClick(Caixa, Tecla);
  });
}
} // namespace

TEST(MessageBoxPresenter, ConfirmComNaoPadraoEEnterRespondeNao) {
  TMessageBoxPresenter P;
  TCaixaVista Vista;
  auto R = Observar(Vista, Qt::Key_Return);
  // The box shows '\r\n' in the text as '\n'.
  EXPECT_FALSE(P.Confirm(QStringLiteral("Linha 1\r\nLinha 2"), false));
  EXPECT_EQ(Vista.Titulo, QStringLiteral("Confirmação"));
  EXPECT_EQ(Vista.Texto, QStringLiteral("Linha 1\nLinha 2"));
  EXPECT_EQ(Vista.Icone, QMessageBox::Question);
  EXPECT_EQ(Vista.Botoes, QMessageBox::Yes | QMessageBox::No);
  // No is the default, so Return answers No.
  EXPECT_EQ(Vista.Padrao, QMessageBox::No);
}

TEST(MessageBoxPresenter, ConfirmComSimPadraoEEnterRespondeSim) {
  TMessageBoxPresenter P;
  TCaixaVista Vista;
  auto R = Observar(Vista, Qt::Key_Return);
  EXPECT_TRUE(P.Confirm(QStringLiteral("Continuar?"), true));
  EXPECT_EQ(Vista.Padrao, QMessageBox::Yes);
}

TEST(MessageBoxPresenter, ConfirmIgnoraEscape) {
  TMessageBoxPresenter P;
  bool Sim = false;
  // Escape comes first; on the next turn of the event loop the box must still be open, and Return
  // then gives the default yes.
  TRespostaModal R([](QWidget *Modal) {
    QTest::keyClick(Modal, Qt::Key_Escape);
    QTimer::singleShot(0, Modal, [Modal] {
      EXPECT_TRUE(Modal->isVisible());
      QTest::keyClick(Modal, Qt::Key_Return);
    });
  });
  Sim = P.Confirm(QStringLiteral("Continuar?"), true);
  EXPECT_TRUE(Sim);
}

struct TCasoAviso {
  // A pointer to one of the presenter's single-button methods, so one test covers all three.
  void (TMessageBoxPresenter::*Operacao)(const QString &);
  const char *Titulo;
  QMessageBox::Icon Icone;
};

class MessageBoxAvisos : public ::testing::TestWithParam<TCasoAviso> {};

TEST_P(MessageBoxAvisos, CaptionIconeEOk) {
  TMessageBoxPresenter P;
  TCaixaVista Vista;
  auto R = Observar(Vista, Qt::Key_Return);
  (P.*GetParam().Operacao)(QStringLiteral("Texto"));
  EXPECT_EQ(Vista.Titulo, QString::fromUtf8(GetParam().Titulo));
  EXPECT_EQ(Vista.Icone, GetParam().Icone);
  EXPECT_EQ(Vista.Botoes, QMessageBox::Ok);
}

// Cases are named by index, since test names must be plain letters, digits and underscores and the
// titles carry accents.
INSTANTIATE_TEST_SUITE_P(
    Tabela, MessageBoxAvisos,
    ::testing::Values(TCasoAviso{&TMessageBoxPresenter::Error, "Erro", QMessageBox::Critical},
                      TCasoAviso{&TMessageBoxPresenter::Info, "Informação", QMessageBox::Information},
                      TCasoAviso{&TMessageBoxPresenter::Warning, "Atenção", QMessageBox::Warning}),
    [](const ::testing::TestParamInfo<TCasoAviso> &Info) { return "Caso" + std::to_string(Info.index); });
