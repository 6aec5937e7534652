// The installation folder as one value: drive, root on it, terminal folder under the root.
#include "Engine/LocalInstalacao.h"
#include "Engine/ParametrosInstalacao.h"

#include <gtest/gtest.h>

namespace {
struct TCasoLocal {
  QString Drive;
  QString Raiz;
  QString PastaLoja;
  QString PastaEscritorio;
};

TEST(LocalInstalacao, DoDriveAPastaDoTerminal) {
  const TCasoLocal Casos[] = {
      {"/", "/SistemaKAP/", "/SistemaKAP/SistemaKAP_ret", "/SistemaKAP/SistemaKAP_esc"},
      {"/mnt/dados", "/mnt/dados/SistemaKAP/", "/mnt/dados/SistemaKAP/SistemaKAP_ret",
       "/mnt/dados/SistemaKAP/SistemaKAP_esc"},
      {"/mnt/dados/", "/mnt/dados/SistemaKAP/", "/mnt/dados/SistemaKAP/SistemaKAP_ret",
       "/mnt/dados/SistemaKAP/SistemaKAP_esc"},
      {"/mnt/Sistema KAP/", "/mnt/Sistema KAP/SistemaKAP/", "/mnt/Sistema KAP/SistemaKAP/SistemaKAP_ret",
       "/mnt/Sistema KAP/SistemaKAP/SistemaKAP_esc"},
  };
  for (const TCasoLocal &C : Casos) {
    SCOPED_TRACE(C.Drive.toStdString());
    const TLocalInstalacao Local(C.Drive);
    EXPECT_FALSE(Local.Vazio());
    EXPECT_EQ(Local.Drive(), C.Drive);
    EXPECT_EQ(Local.Raiz(), C.Raiz);
    EXPECT_EQ(Local.PastaTerminal(TTipoServidor::tsLoja), C.PastaLoja);
    EXPECT_EQ(Local.PastaTerminal(TTipoServidor::tsIndefinido), C.PastaLoja);
    EXPECT_EQ(Local.PastaTerminal(TTipoServidor::tsEscritorio), C.PastaEscritorio);
  }
}

TEST(LocalInstalacao, SemDriveNaoHaRaiz) {
  EXPECT_TRUE(TLocalInstalacao().Vazio());
  EXPECT_TRUE(TLocalInstalacao().Raiz().isEmpty());
  EXPECT_TRUE(TLocalInstalacao(QString()).Vazio());
  EXPECT_EQ(TLocalInstalacao(), TLocalInstalacao(QString()));
}

// The command-line installer gives the root itself; the run derives the same folder.
TEST(LocalInstalacao, ARaizDadaLevaAMesmaPastaDoTerminal) {
  TParametrosInstalacao P;
  P.Local = TLocalInstalacao(QStringLiteral("/srv")).Raiz();
  P.Servidor.Tipo = TTipoServidor::tsEscritorio;
  EXPECT_EQ(P.PastaTerminal(), QStringLiteral("/srv/SistemaKAP/SistemaKAP_esc"));
  P.Servidor.Tipo = TTipoServidor::tsLoja;
  EXPECT_EQ(P.PastaTerminal(), TLocalInstalacao(QStringLiteral("/srv")).PastaTerminal(TTipoServidor::tsLoja));
}
} // namespace
