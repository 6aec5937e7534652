// The installation folder as one value: drive, root on it, terminal folder under the root.
#include "Engine/LocalInstalacao.h"
#include "Engine/ParametrosInstalacao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
struct TCasoLocal {
  QString Drive;
  QString Raiz;
  QString PastaLoja;
  QString PastaEscritorio;
};

TEST(LocalInstalacao, DoDriveAPastaDoTerminal) {
  const TCasoLocal Casos[] = {
#ifdef _WIN32
      {"C:\\", "C:\\SistemaKAP\\", "C:\\SistemaKAP\\SistemaKAP_ret", "C:\\SistemaKAP\\SistemaKAP_esc"},
      {"D:\\Dados", "D:\\Dados\\SistemaKAP\\", "D:\\Dados\\SistemaKAP\\SistemaKAP_ret",
       "D:\\Dados\\SistemaKAP\\SistemaKAP_esc"},
      {"D:\\Dados\\", "D:\\Dados\\SistemaKAP\\", "D:\\Dados\\SistemaKAP\\SistemaKAP_ret",
       "D:\\Dados\\SistemaKAP\\SistemaKAP_esc"},
#else
      {"/", "/SistemaKAP/", "/SistemaKAP/SistemaKAP_ret", "/SistemaKAP/SistemaKAP_esc"},
      {"/mnt/dados", "/mnt/dados/SistemaKAP/", "/mnt/dados/SistemaKAP/SistemaKAP_ret",
       "/mnt/dados/SistemaKAP/SistemaKAP_esc"},
      {"/mnt/dados/", "/mnt/dados/SistemaKAP/", "/mnt/dados/SistemaKAP/SistemaKAP_ret",
       "/mnt/dados/SistemaKAP/SistemaKAP_esc"},
      {"/mnt/Sistema KAP/", "/mnt/Sistema KAP/SistemaKAP/", "/mnt/Sistema KAP/SistemaKAP/SistemaKAP_ret",
       "/mnt/Sistema KAP/SistemaKAP/SistemaKAP_esc"},
#endif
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
#ifdef _WIN32
  const QString Drive = QStringLiteral("E:\\"), Escritorio = QStringLiteral("E:\\SistemaKAP\\SistemaKAP_esc");
#else
  const QString Drive = QStringLiteral("/srv"), Escritorio = QStringLiteral("/srv/SistemaKAP/SistemaKAP_esc");
#endif
  TParametrosInstalacao P;
  P.Local = TLocalInstalacao(Drive).Raiz();
  P.Servidor.Tipo = TTipoServidor::tsEscritorio;
  EXPECT_EQ(P.PastaTerminal(), Escritorio);
  P.Servidor.Tipo = TTipoServidor::tsLoja;
  EXPECT_EQ(P.PastaTerminal(), TLocalInstalacao(Drive).PastaTerminal(TTipoServidor::tsLoja));
}

// Both front ends make the root here: the wizard only its last level (the drive must be
// there), the command line every missing level; a link planted where the root belongs
// is refused, never followed.
TEST(LocalInstalacao, ARaizEFeitaPeloModuloSeguro) {
  QTemporaryDir Tmp;
  ASSERT_TRUE(Tmp.isValid());
  const QString Base = Tmp.path() + QStringLiteral("/");
  struct TCaso {
    const char *Nome;
    QString Raiz;
    bool Acima;
    bool Criada;
  };
  const TCaso Casos[] = {
      {"one level", Base + "SistemaKAP/", false, true},
      {"already there", Base + "SistemaKAP/", false, true},
      {"two levels, wizard", Base + "falta/SistemaKAP/", false, false},
      {"two levels, command line", Base + "a/b/SistemaKAP", true, true},
  };
  for (const TCaso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    EXPECT_EQ(TLocalInstalacao::CriarRaiz(C.Raiz, C.Acima), C.Criada);
    EXPECT_EQ(QFileInfo(C.Raiz).isDir(), C.Criada);
  }
  EXPECT_FALSE(QFileInfo::exists(Base + "falta"));
#ifndef _WIN32
  ASSERT_TRUE(QFile::link(Base + "alvo", Base + "Plantada"));
  EXPECT_FALSE(TLocalInstalacao::CriarRaiz(Base + "Plantada/", true));
  EXPECT_FALSE(QFileInfo::exists(Base + "alvo"));
#endif
}
} // namespace
