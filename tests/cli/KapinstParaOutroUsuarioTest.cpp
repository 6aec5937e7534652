// "kapinst instalar" run with sudo for an ordinary user who planted FIFOs and links in
// their Wine prefix's Fonts folder: the root run neither hangs on them nor follows them
// anywhere; the fonts fail, named, and the rest is done. A real user made by the test
// (root only); "wine" is a stand-in on PATH that answers success, since the user's own
// Wine would itself wait on a FIFO among its fonts (tests/wine has real Wine).
#include "Engine/FalhasInstalacao.h"
#include "support/ArquivosDeTeste.h"
#include "support/BibliotecasPE.h"
#include "support/Fixtures.h"
#include "support/Programas.h"
#include "support/TestServers.h"
#include "support/UsuarioDeTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using ArquivosDeTeste::FonteDoSistema;
using ArquivosDeTeste::Gravar;
using ArquivosDeTeste::Ler;
using Fixtures::ArquivoArmazenado;

namespace {

const QString Banco = QStringLiteral("cli_outro_loja");

std::string Std(const QString &Texto) { return Texto.toStdString(); }

class KapinstParaOutroUsuario : public TesteComUsuario {
protected:
  void SetUp() override {
    TesteComUsuario::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    // A prefix that Wine has started once, 64-bit as Debian's Wine makes them: its
    // registry and folders, the user's.
    ASSERT_FALSE(Usuario->CriarPasta(".wine/drive_c/windows/system32").isEmpty());
    ASSERT_FALSE(Usuario->CriarPasta(".wine/drive_c/windows/syswow64").isEmpty());
    Fontes = Usuario->CriarPasta(".wine/drive_c/windows/Fonts");
    Gravar(Usuario->Home() + "/.wine/system.reg", "WINE REGISTRY Version 2\n");
    ASSERT_TRUE(Usuario->DarPasta(Usuario->Home() + "/.wine/system.reg"));
    for (const char *Sistema : {"system32", "syswow64"}) {
      const QString Registrador = Usuario->Home() + "/.wine/drive_c/windows/" + Sistema + "/regsvr32.exe";
      Gravar(Registrador, "MZ");
      ASSERT_TRUE(Usuario->DarPasta(Registrador));
    }
    Desktop = Usuario->CriarPasta("Desktop");
    Programas = Pasta.path() + "/bin/";
    ASSERT_TRUE(QDir().mkpath(Programas));
    Gravar(Programas + "wine", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(chmod(QFile::encodeName(Programas + "wine").constData(), 0755), 0);

    Fixtures::BancoLoja Loja;
    Loja.Usuarios = {{7, "MARIA", "segredo"}};
    Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Loja);
    Fixtures::CriarAtualizador(
        TestServers::Geral,
        {Fixtures::PacoteArmazenado(
            3, 2024060101,
            {ArquivoArmazenado("grFingerX.dll", BibliotecasPE::Registravel64()),
             ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel64()),
             ArquivoArmazenado("ORATOR10.TTF", FonteDoSistema("LiberationMono-Regular.ttf")),
             ArquivoArmazenado("ORATOR15.TTF", FonteDoSistema("LiberationMono-Bold.ttf"))})});
  }

  // What sudo leaves: root's HOME (a folder of the test), the user in SUDO_UID.
  Programas::TSaida Instalar() const {
    QProcessEnvironment A = QProcessEnvironment::systemEnvironment();
    A.insert("HOME", Pasta.path());
    A.insert("SUDO_UID", QString::number(Usuario->Uid()));
    A.insert("SUDO_USER", Usuario->Nome());
    for (const char *Variavel : {"WINEPREFIX", "PKEXEC_UID", "DISPLAY", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
      A.remove(Variavel);
    A.insert("PATH", Programas + ":" + A.value("PATH"));
    A.insert("KAP_SENHA", "segredo");
    Programas::TOpcoes Opcoes;
    Opcoes.Ambiente = A;
    Opcoes.LimiteMs = 300000;
    return Programas::Executar(Programas::Caminho("kapinst"),
                               {"instalar", "--servidor", TestServers::Address(TestServers::Geral), "--banco",
                                Banco, "--local", Pasta.path() + "/raiz", "--usuario", "7"},
                               Opcoes);
  }

  QString Fontes, Desktop, Programas;
};

TEST_F(KapinstParaOutroUsuario, FifosAndLinksInTheFontsFolderNeitherHangNorRedirect) {
  const QString Alheio = Pasta.path() + "/shadow";
  Gravar(Alheio, "root:x:0:0");
  ASSERT_EQ(chmod(QFile::encodeName(Alheio).constData(), 0600), 0);
  // A font only root may read, where the link leads: read as root it would count.
  const QString FonteDoRoot = Pasta.path() + "/fonte-do-root.ttf";
  Gravar(FonteDoRoot, FonteDoSistema("LiberationMono-Bold.ttf"));
  ASSERT_EQ(chmod(QFile::encodeName(FonteDoRoot).constData(), 0600), 0);
  struct TCaso {
    const char *Nome;
    QString Fonte10, Fonte15; // what the links point to ("": a FIFO there)
  };
  for (const TCaso &Caso : {TCaso{"a FIFO and a link to a secret", QString(), Alheio},
                            TCaso{"two links, one to a font only root reads", FonteDoRoot, QString()}}) {
    SCOPED_TRACE(Caso.Nome);
    for (const auto &[Nome, Alvo] : {std::pair{QStringLiteral("ORATOR10.TTF"), Caso.Fonte10},
                                     std::pair{QStringLiteral("ORATOR15.TTF"), Caso.Fonte15}}) {
      QFile::remove(Fontes + Nome);
      if (Alvo.isEmpty())
        ASSERT_EQ(mkfifo(QFile::encodeName(Fontes + Nome).constData(), 0644), 0);
      else
        ASSERT_TRUE(QFile::link(Alvo, Fontes + Nome));
      ASSERT_EQ(lchown(QFile::encodeName(Fontes + Nome).constData(), Usuario->Uid(), Usuario->Gid()), 0);
    }

    const Programas::TSaida S = Instalar();

    const TerroInstalacao Fonte = TFalhasInstalacao::FonteOrator();
    EXPECT_EQ(S.Status, 1) << Std(S.Erro);
    EXPECT_EQ(S.Erro,
              "kapinst: " + Fonte.Titulo + ": " + Fonte.Descricao + "\nkapinst: " + Fonte.LinkArtigo + "\n")
        << Std(S.Erro);
    EXPECT_EQ(Ler(Alheio), "root:x:0:0");
    EXPECT_EQ(EstadoDe(Alheio).Uid, 0u);
    EXPECT_EQ(EstadoDe(Alheio).Modo, 0600u);
    EXPECT_EQ(EstadoDe(FonteDoRoot).Modo, 0600u);
    EXPECT_EQ(EstadoDe(Fontes + "ORATOR10.TTF").Tipo, mode_t(Caso.Fonte10.isEmpty() ? S_IFIFO : S_IFLNK));
    // The rest of the installation: the terminal and the shortcuts, the user's.
    EXPECT_EQ(EstadoDe(Pasta.path() + "/raiz/SistemaKAP_ret/connection.conf").Uid, Usuario->Uid());
    EXPECT_EQ(QDir(Desktop).entryList(QDir::Files).size(), qsizetype(5));
    for (const QString &Nome : QDir(Desktop).entryList(QDir::Files))
      EXPECT_EQ(EstadoDe(Desktop + Nome).Uid, Usuario->Uid()) << Std(Nome);
  }
}

} // namespace
