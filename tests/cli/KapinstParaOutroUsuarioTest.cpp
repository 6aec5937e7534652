// "kapinst instalar" run with sudo for an ordinary user who planted FIFOs and links in
// their Wine prefix's Fonts folder: the root run neither hangs on them nor follows them
// anywhere; the fonts fail, named, and the rest is done. A real user made by the test
// (root only); "wine" is a stand-in on PATH that answers success, since the user's own
// Wine would itself wait on a FIFO among its fonts (tests/wine has real Wine).
#include "Engine/FalhasInstalacao.h"
#include "Formatos/IniFile.h"
#include "support/ArquivosDeTeste.h"
#include "support/BibliotecasPE.h"
#include "support/Fixtures.h"
#include "support/Programas.h"
#include "support/TestServers.h"
#include "support/UsuarioDeTeste.h"
#include "support/VersoesDoPacote.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using ArquivosDeTeste::FonteDoSistema;
using ArquivosDeTeste::Gravar;
using ArquivosDeTeste::Ler;
using Fixtures::ArquivoArmazenado;
using VersoesDoPacote::Temporarios;
using VersoesDoPacote::Versao;
using VersoesDoPacote::VersaoNaPasta;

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
  QProcessEnvironment AmbienteDoRoot() const {
    QProcessEnvironment A = QProcessEnvironment::systemEnvironment();
    A.insert("HOME", Pasta.path());
    A.insert("SUDO_UID", QString::number(Usuario->Uid()));
    A.insert("SUDO_USER", Usuario->Nome());
    for (const char *Variavel : {"WINEPREFIX", "PKEXEC_UID", "DISPLAY", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
      A.remove(Variavel);
    A.insert("PATH", Programas + ":" + A.value("PATH"));
    A.insert("KAP_SENHA", "segredo");
    return A;
  }

  QStringList Argumentos() const {
    return {"instalar",
            "--servidor",
            TestServers::Address(TestServers::Geral),
            "--banco",
            Banco,
            "--local",
            Pasta.path() + "/raiz",
            "--usuario",
            "7"};
  }

  Programas::TSaida Instalar() const {
    Programas::TOpcoes Opcoes;
    Opcoes.Ambiente = AmbienteDoRoot();
    Opcoes.LimiteMs = 300000;
    return Programas::Executar(Programas::Caminho("kapinst"), Argumentos(), Opcoes);
  }

  // The user's own environment: their home and Wine prefix, the stand-in for Wine.
  QStringList AmbienteDoUsuario(const QStringList &Mais = {}) const {
    return QStringList{"HOME=" + Usuario->Home(), "PATH=" + Programas + ":" + qEnvironmentVariable("PATH"),
                       "KAP_SENHA=segredo"} +
           Mais;
  }

  // kapinst run by the user themselves: its exit status and standard error.
  std::pair<int, QString> InstalarComoUsuario() const {
    QProcess Processo;
    Usuario->Iniciar(Processo, Programas::Caminho("kapinst"),
                     Argumentos() + QStringList{"--area-de-trabalho", Desktop}, AmbienteDoUsuario());
    if (!Processo.waitForFinished(300000)) {
      Processo.kill();
      Processo.waitForFinished();
      return {-1, QString()};
    }
    return {Processo.exitStatus() == QProcess::NormalExit ? Processo.exitCode() : -1,
            QString::fromUtf8(Processo.readAllStandardError())};
  }

  // An installation killed (SIGKILL) during its final pass, after the second item; run
  // by the user, or by root for them. True once it was.
  bool MortaNaPassagem(bool PeloUsuario) const {
    const QString Aviso = Usuario->Home() + "/parado";
    QFile::remove(Aviso);
    const QStringList Pausa = {"KAP_TESTE_PAUSA=passagem:2", "KAP_TESTE_PAUSA_AVISO=" + Aviso};
    QProcess Processo;
    if (PeloUsuario) {
      Usuario->Iniciar(Processo, Programas::Caminho("kapinst"),
                       Argumentos() + QStringList{"--area-de-trabalho", Desktop}, AmbienteDoUsuario(Pausa));
    } else {
      QProcessEnvironment A = AmbienteDoRoot();
      for (const QString &V : Pausa)
        A.insert(V.section('=', 0, 0), V.section('=', 1));
      Processo.setProcessEnvironment(A);
      Processo.start(Programas::Caminho("kapinst"), Argumentos());
    }
    if (!Processo.waitForStarted())
      return false;
    for (int I = 0; I < 1200 && !QFileInfo::exists(Aviso) && Processo.state() == QProcess::Running; ++I)
      QThread::msleep(50);
    const bool Parou = QFileInfo::exists(Aviso);
    Processo.kill();
    Processo.waitForFinished(60000);
    return Parou;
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

namespace {

// An update killed during its final pass leaves the folder mixed until the next run into
// it finishes the pass, whoever's run that is: root running for the desktop user finishes
// the user's own pass (their staging folder is theirs alone: root reads and moves it
// through descriptors, never following a link), and its own; the user's run cannot open
// root's staging folder, so it keeps it, installs nothing and says so.
TEST_F(KapinstParaOutroUsuario, AKilledPassIsFinishedByTheNextRunOfEitherUser) {
  const QString Raiz = Pasta.path() + "/raiz/";
  const QString Dir = Raiz + "SistemaKAP_ret/";
  ASSERT_TRUE(QDir().mkpath(Raiz));
  ASSERT_TRUE(Usuario->DarPasta(Raiz));
  // Every file of C fails its checksum: a run with it places nothing of its own.
  Fixtures::PacoteArmazenado Quebrado = Versao('C', 9, 2024120101);
  for (ArquivoArmazenado &A : Quebrado.Arquivos)
    A.Md5 = Fixtures::Md5("outros bytes");
  const QString Retomada =
      QStringLiteral("kapinst: Instalação anterior interrompida: A instalação anterior foi "
                     "interrompida enquanto colocava os arquivos do pacote em \"%1\". Ela "
                     "foi concluída agora: ")
          .arg(Dir);
  for (const bool PeloUsuario : {true, false}) {
    SCOPED_TRACE(PeloUsuario ? "the user's pass, root's next run" : "root's pass, the user's run, root's");
    QDir(Dir).removeRecursively();
    Fixtures::CriarAtualizador(TestServers::Geral, {Versao('A', 3, 2024010101)});
    ASSERT_EQ(InstalarComoUsuario().first, 0);
    ASSERT_EQ(VersaoNaPasta(Dir), 'A');
    Fixtures::CriarAtualizador(TestServers::Geral, {Versao('B', 4, 2024060101)});
    ASSERT_TRUE(MortaNaPassagem(PeloUsuario));
    ASSERT_EQ(VersaoNaPasta(Dir), 'M');
    Fixtures::CriarAtualizador(TestServers::Geral, {Quebrado});
    if (!PeloUsuario) {
      const TerroInstalacao Alheia =
          TFalhasInstalacao::PassagemDeOutroUsuario(Dir, Dir + "UpdateTemp/", false);
      const auto [Status, Erro] = InstalarComoUsuario();
      EXPECT_EQ(Status, 3);
      EXPECT_TRUE(Erro.contains("kapinst: " + Alheia.Titulo + ": " + Alheia.Descricao)) << Std(Erro);
      EXPECT_EQ(VersaoNaPasta(Dir), 'M');
      EXPECT_TRUE(QFileInfo::exists(Dir + "UpdateTemp/passagem.diario"));
    }

    const Programas::TSaida S = Instalar();

    EXPECT_TRUE(S.Erro.contains(Retomada)) << Std(S.Erro);
    EXPECT_EQ(VersaoNaPasta(Dir), 'B');
    EXPECT_EQ(TIniFile(Dir + "version.upd").ReadString("Pacote", "Versao", ""), QStringLiteral("2024060101"));
    EXPECT_EQ(Temporarios(Dir), QStringList());
    QDirIterator Todos(Dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (Todos.hasNext()) {
      const QString Caminho = Todos.next();
      EXPECT_EQ(EstadoDe(Caminho).Uid, Usuario->Uid()) << Std(Caminho);
    }
  }
}

} // namespace
