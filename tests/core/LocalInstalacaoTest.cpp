// The installation folder as one value: drive, root on it, terminal folder under the root.
#include "Engine/LocalInstalacao.h"
#include "Engine/ParametrosInstalacao.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifndef _WIN32
#include <unistd.h>
#endif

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
// is refused, never followed. A root that cannot be made says why, not merely that it
// is missing.
TEST(LocalInstalacao, ARaizEFeitaPeloModuloSeguro) {
  QTemporaryDir Tmp;
  ASSERT_TRUE(Tmp.isValid());
  const QString Base = Tmp.path() + QStringLiteral("/");
  {
    QFile Arquivo(Base + "arquivo");
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
  }
  const auto Nativo = [](const QString &Caminho) { return QDir::toNativeSeparators(Caminho); };
  struct TCaso {
    const char *Nome;
    QString Raiz;
    bool Acima;
    QString Motivo; // empty: made
  };
  const TCaso Casos[] = {
      {"one level", Base + "SistemaKAP/", false, {}},
      {"already there", Base + "SistemaKAP/", false, {}},
      {"two levels, wizard", Base + "falta/SistemaKAP/", false,
       "A pasta \"" + Nativo(Base + "falta") + "\" não existe."},
      {"two levels, command line", Base + "a/b/SistemaKAP", true, {}},
      {"a file", Base + "arquivo", true, "\"" + Nativo(Base + "arquivo") + "\" é um arquivo, não uma pasta."},
      {"under a file", Base + "arquivo/SistemaKAP/", true,
       "\"" + Nativo(Base + "arquivo") + "\" é um arquivo, não uma pasta."},
  };
  for (const TCaso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    QString Motivo;
    try {
      TLocalInstalacao::CriarRaiz(C.Raiz, C.Acima);
    } catch (const EInOutError &E) {
      Motivo = E.Message();
    }
    EXPECT_EQ(Motivo, C.Motivo);
    EXPECT_EQ(QFileInfo(C.Raiz).isDir(), C.Motivo.isEmpty());
  }
  EXPECT_FALSE(QFileInfo::exists(Base + "falta"));
#ifndef _WIN32
  ASSERT_TRUE(QFile::link(Base + "alvo", Base + "Plantada"));
  try {
    TLocalInstalacao::CriarRaiz(Base + "Plantada/", true);
    ADD_FAILURE() << "made through a link";
  } catch (const EInOutError &E) {
    EXPECT_TRUE(E.Message().contains(QStringLiteral("link"))) << E.Message().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(Base + "alvo"));
  // A folder that takes no new entry and answers "no such entry" for it.
  if (QFileInfo(QStringLiteral("/proc/self")).isDir()) {
    try {
      TLocalInstalacao::CriarRaiz(QStringLiteral("/proc/kap/SistemaKAP"), true);
      ADD_FAILURE() << "made under /proc";
    } catch (const EInOutError &E) {
      // (As root; another user may be told "permissão negada", which is as true.)
      if (geteuid() == 0) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("Não foi possível criar a pasta \"/proc/kap\": a pasta \"/proc\" "
                                 "não aceita pastas novas."));
      }
      EXPECT_FALSE(E.Message().contains(QStringLiteral("não existe"))) << E.Message().toStdString();
    }
  }
#endif
}
} // namespace
