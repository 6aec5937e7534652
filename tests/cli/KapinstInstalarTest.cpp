// End-to-end runs of "kapinst instalar" on the real platform, against a test server:
// the installed folder, the rows, the desktop entries (desktop-file-validate), the
// fonts in the Wine prefix, and the refusals that install nothing. HOME, the Wine
// prefix and the desktop are folders of the test; "wine" is a stand-in on PATH that
// notes what it was asked (real Wine runs in tests/wine, as a user of its own).
#include "ArquivoSeguro.h"
#include "Engine/FalhasInstalacao.h"
#include "Formatos/IniFile.h"
#include "Lib/ULoginConfigSistemaHelper.h"
#include "posix/Spawn.h"
#include "support/ArquivosDeTeste.h"
#include "support/BibliotecasPE.h"
#include "support/DiscoPequeno.h"
#include "support/Fixtures.h"
#include "support/LinhasDaInstalacao.h"
#include "support/Programas.h"
#include "support/Pseudoterminal.h"
#include "support/TestServers.h"
#include "support/VersoesDoPacote.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Fixtures::ArquivoArmazenado;
using VersoesDoPacote::Temporarios;
using VersoesDoPacote::Versao;
using VersoesDoPacote::VersaoNaPasta;

namespace {

const QString Banco = QStringLiteral("cli_inst_loja");

using Programas::TSaida;

QString Kapinst() { return Programas::Caminho(QStringLiteral("kapinst")); }

using ArquivosDeTeste::Ler;

using ArquivosDeTeste::FonteDoSistema;

// A failure as kapinst writes it: every line on standard error starts with the
// program's name; the article's address follows the description on a line of its own.
QString Linha(const TerroInstalacao &Erro) {
  return "kapinst: " + Erro.Titulo + ": " + Erro.Descricao +
         (Erro.LinkArtigo.isEmpty() ? QString() : "\nkapinst: " + Erro.LinkArtigo);
}

class KapinstInstalar : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Pasta.isValid());
    Home = Pasta.path() + "/home/";
    Wine = Home + ".wine/";
    Raiz = Pasta.path() + "/raiz";
    Desktop = Pasta.path() + "/area/";
    for (const QString &P : {Home, Wine + "drive_c/windows/system32", Wine + "drive_c/windows/syswow64",
                             Wine + "drive_c/windows/Fonts", Desktop})
      ASSERT_TRUE(QDir().mkpath(P));
    // Wine's regsvr32 of each architecture, where a prefix has them (the stand-in for
    // Wine below runs neither).
    for (const char *Sistema : {"system32", "syswow64"})
      ArquivosDeTeste::Gravar(Wine + "drive_c/windows/" + Sistema + "/regsvr32.exe", "regsvr32");
    Fixtures::BancoLoja Loja;
    Loja.Usuarios = {{7, "MARIA", "segredo"}};
    Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Loja);
    Fixtures::CriarAtualizador(TestServers::Geral, {Pacote()});
    PastaDeProgramas = Pasta.path() + "/bin";
    Notas = Pasta.path() + "/notas/";
    ASSERT_TRUE(QDir().mkpath(PastaDeProgramas));
    ASSERT_TRUE(QDir().mkpath(Notas));
    QFile Script(PastaDeProgramas + "/wine");
    ASSERT_TRUE(Script.open(QIODevice::WriteOnly));
    Script.write(QStringLiteral("#!/bin/sh\n"
                                "o=$(readlink /proc/$$/fd/1); e=$(readlink /proc/$$/fd/2)\n"
                                "{ printf '%s|' \"$@\"; echo; env; echo \"$o\"; echo \"$e\"; } > '%1tmp.'$$\n"
                                "mv '%1tmp.'$$ '%1nota.'$$\n")
                     .arg(Notas)
                     .toUtf8());
    Script.close();
    ASSERT_TRUE(QFile::setPermissions(PastaDeProgramas + "/wine",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }

  // What the stand-in was asked, one line of arguments per call, in no fixed order.
  QStringList Chamadas() const {
    QStringList Linhas;
    for (const QString &Arquivo : QDir(Notas).entryList({"nota.*"}, QDir::Files))
      Linhas << QString::fromUtf8(Ler(Notas + Arquivo).split('\n').value(0));
    Linhas.sort();
    return Linhas;
  }

  static Fixtures::PacoteArmazenado Pacote(const QByteArray &Biblioteca = BibliotecasPE::Registravel64()) {
    const QByteArray Zip = ZipFixture::Criar({{.Nome = "a.exe", .Conteudo = "programa a"},
                                              {.Nome = "sub/b.dll", .Conteudo = "b", .Comprimir = false}});
    return Fixtures::PacoteArmazenado(
        3, 2024060101,
        {ArquivoArmazenado("Programas.zip", Zip, 100),
         ArquivoArmazenado("Caixa.exe", Fixtures::Bytes(3000, 5), 1000),
         ArquivoArmazenado("grFingerX.dll", Biblioteca), ArquivoArmazenado("midas.dll", Biblioteca),
         ArquivoArmazenado("ORATOR10.TTF", FonteDoSistema("LiberationMono-Regular.ttf")),
         ArquivoArmazenado("ORATOR15.TTF", FonteDoSistema("LiberationMono-Bold.ttf"))});
  }

  QStringList Argumentos(const QStringList &Identificacao, const QString &Database = Banco) const {
    return QStringList{"instalar", "--servidor", TestServers::Address(TestServers::Geral),
                       "--banco",  Database,     "--local",
                       Raiz} +
           Identificacao;
  }

  TSaida Executar(const QStringList &Args, const QString &Senha, bool PelaEntrada = false) {
    Programas::TOpcoes Opcoes;
    Opcoes.Ambiente = AmbienteDeExecucao(Senha, PelaEntrada);
    Opcoes.LimiteMs = 180000;
    if (PelaEntrada)
      Opcoes.Entrada = (Senha + "\n").toUtf8();
    return Programas::Executar(Kapinst(), Args, Opcoes);
  }

  // The environment of a run: the test's home, Wine prefix and stand-in, no desktop user
  // of sudo or pkexec, the user's password in KAP_SENHA unless it comes on the input.
  // Starts kapinst with Args, to be held at the test pause point Ponto; true once it
  // waits there (it has written the file Aviso).
  bool IniciarAtePausa(QProcess &Processo, const QString &Ponto, const QStringList &Args,
                       const QString &Aviso) const {
    QFile::remove(Aviso);
    QProcessEnvironment Ambiente = AmbienteDeExecucao("segredo");
    Ambiente.insert("KAP_TESTE_PAUSA", Ponto);
    Ambiente.insert("KAP_TESTE_PAUSA_AVISO", Aviso);
    Processo.setProcessEnvironment(Ambiente);
    Processo.start(Kapinst(), Args);
    if (!Processo.waitForStarted())
      return false;
    for (int I = 0; I < 1200 && !QFileInfo::exists(Aviso) && Processo.state() == QProcess::Running; ++I)
      QThread::msleep(50);
    return QFileInfo::exists(Aviso);
  }

  QProcessEnvironment AmbienteDeExecucao(const QString &Senha, bool PelaEntrada = false) const {
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert("HOME", Home);
    Ambiente.insert("WINEPREFIX", Wine);
    Ambiente.remove("XDG_DESKTOP_DIR");
    Ambiente.remove("XDG_CONFIG_HOME");
    Ambiente.remove("KAP_SENHA");
    for (const char *Nome : {"SUDO_UID", "SUDO_USER", "PKEXEC_UID"})
      Ambiente.remove(Nome); // the person at the desktop is the one running the tests
    Ambiente.insert("PATH",
                    PathCompleto.isEmpty() ? PastaDeProgramas + ":" + Ambiente.value("PATH") : PathCompleto);
    if (!PelaEntrada)
      Ambiente.insert("KAP_SENHA", Senha);
    for (auto I = Variaveis.cbegin(); I != Variaveis.cend(); ++I)
      Ambiente.insert(I.key(), I.value());
    if (AjustarAmbiente)
      AjustarAmbiente(Ambiente);
    return Ambiente;
  }

  // A run on a terminal of its own: the test's home, Wine prefix and stand-in, the
  // user's password in KAP_SENHA; the person at the desktop is the one running the tests.
  QProcessEnvironment AmbienteDoTerminal() const {
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert("HOME", Home);
    Ambiente.insert("WINEPREFIX", Wine);
    Ambiente.insert("PATH", PastaDeProgramas + ":" + Ambiente.value("PATH"));
    Ambiente.insert("KAP_SENHA", "segredo");
    for (const char *Nome : {"SUDO_UID", "SUDO_USER", "PKEXEC_UID"})
      Ambiente.remove(Nome);
    return Ambiente;
  }

  // True once Quantas reads of the package's pieces wait for the lock a test holds.
  static bool LeiturasBloqueadas(int Quantas) {
    TConnectionPtr Vigia = TestServers::Admin(TestServers::Geral);
    for (int I = 0; I < 1200; ++I) {
      if (TDatabase::GetValue(*Vigia, "select count(*) from information_schema.processlist "
                                      "where info like 'SELECT binario%'")
              .toInt() >= Quantas)
        return true;
      QThread::msleep(50);
    }
    return false;
  }

  int Linhas(const QString &Tabela) {
    TConnectionPtr Conn = TestServers::Admin(TestServers::Geral, Banco);
    return TDatabase::GetValue(*Conn, "select count(*) from " + Tabela).toInt();
  }

  // Runs kapinst on a terminal of its own, types Senha once the prompt shows and
  // returns all that the terminal showed.
  TSaida ExecutarNoTerminal(const QStringList &Args, const QByteArray &Senha) {
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert("HOME", Home);
    Ambiente.insert("WINEPREFIX", Wine);
    Ambiente.insert("PATH", PastaDeProgramas + ":" + Ambiente.value("PATH"));
    Ambiente.remove("KAP_SENHA");
    std::vector<std::string> Textos{Kapinst().toStdString()};
    for (const QString &A : Args)
      Textos.push_back(A.toStdString());
    const size_t NArgs = Textos.size();
    for (const QString &V : Ambiente.toStringList())
      Textos.push_back(V.toStdString());
    std::vector<char *> Argv, Envp;
    for (size_t I = 0; I < Textos.size(); ++I)
      (I < NArgs ? Argv : Envp).push_back(Textos[I].data());
    Argv.push_back(nullptr);
    Envp.push_back(nullptr);

    int Mestre = -1;
    const pid_t Filho = forkpty(&Mestre, nullptr, nullptr, nullptr);
    if (Filho == 0) {
      execve(Argv[0], Argv.data(), Envp.data());
      _exit(127);
    }
    TSaida S;
    if (Filho < 0)
      return S;
    QByteArray Tela;
    const auto Ler = [&](int Limite) {
      pollfd P{Mestre, POLLIN, 0};
      char Buffer[4096];
      if (poll(&P, 1, Limite) != 1)
        return false;
      const ssize_t N = read(Mestre, Buffer, sizeof(Buffer));
      if (N <= 0)
        return false; // EIO: the program has ended
      Tela.append(Buffer, N);
      return true;
    };
    for (int I = 0; I < 300 && !Tela.contains("Senha: "); ++I)
      Ler(100);
    [[maybe_unused]] ssize_t Escrito = write(Mestre, Senha.constData(), size_t(Senha.size()));
    Escrito = write(Mestre, "\n", 1);
    while (Ler(180000)) {
    }
    close(Mestre);
    int Estado = 0;
    waitpid(Filho, &Estado, 0);
    S.Status = WIFEXITED(Estado) ? WEXITSTATUS(Estado) : -1;
    S.Saida = QString::fromUtf8(Tela);
    return S;
  }

  // Where a 64-bit library goes in the test's prefix.
  Platform::TDestinoBiblioteca Destino64() const {
    return Platform::DestinoDaBiblioteca(
        Platform::TArquiteturaPE::X64,
        Platform::PastasDoPrefixoWine(Wine.toStdString(), Platform::TArquiteturaPrefixo::SemRegistro, true,
                                      true));
  }

  QTemporaryDir Pasta;
  QString Home, Wine, Raiz, Desktop;
  QString PastaDeProgramas;         // put before PATH: the stand-in for Wine
  QString Notas;                    // where the stand-in notes its calls
  QString PathCompleto;             // the whole PATH instead, when not empty
  QMap<QString, QString> Variaveis; // added to the environment of every run
  std::function<void(QProcessEnvironment &)> AjustarAmbiente;
};

TEST_F(KapinstInstalar, InstallsTheTerminalLikeTheWizard) {
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");

  EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
  // Not on a terminal: nothing while it runs, then one summary line with the files that
  // went into the folder (a.exe, sub/b.dll, the five plain files and version.upd).
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^Instalado em %1: 8 arquivos, \\d+,\\d MiB, \\d+,\\d s, 0 falhas\n$")
                             .arg(QRegularExpression::escape(Raiz + "/SistemaKAP_ret/")))
          .match(S.Saida)
          .hasMatch())
      << S.Saida.toStdString();
  EXPECT_EQ(S.Erro, QString());

  const QString Dir = Raiz + "/SistemaKAP_ret/";
  EXPECT_EQ(Ler(Dir + "a.exe"), "programa a");
  EXPECT_EQ(Ler(Dir + "sub/b.dll"), "b");
  EXPECT_EQ(Ler(Dir + "Caixa.exe"), Fixtures::Bytes(3000, 5));
  EXPECT_EQ(TIniFile(Dir + "version.upd").ReadString("Pacote", "Versao", ""), QStringLiteral("2024060101"));
  EXPECT_EQ(TIniFile(Dir + "sistema_kap.ini").ReadString("ip", "database", ""), Banco);
  EXPECT_TRUE(QFileInfo::exists(Dir + "conf_vemar.ini"));
  EXPECT_EQ(Ler(Wine + "drive_c/windows/system32/midas.dll"), BibliotecasPE::Registravel64());
  EXPECT_EQ(Ler(Wine + "drive_c/windows/Fonts/ORATOR10.TTF"), FonteDoSistema("LiberationMono-Regular.ttf"));

  for (const char *Nome : {"Balcão", "Caixa", "VemarNFe", "SistemaKAP"}) {
    const QString Entrada = Desktop + QString::fromUtf8(Nome) + ".desktop";
    ASSERT_TRUE(QFileInfo::exists(Entrada)) << Nome;
    EXPECT_EQ(Programas::ValidarEntradaDesktop(Entrada), QString()) << Nome;
  }
  EXPECT_TRUE(Ler(Desktop + "Caixa.desktop").contains(("Exec=wine \"" + Dir + "Vemar.exe\"").toUtf8()));
  // The Internet shortcut in the desktop's own form: a link entry.
  const QString Link = Desktop + "Tolv Prela Kap - YouTube.desktop";
  EXPECT_EQ(Programas::ValidarEntradaDesktop(Link), QString());
  EXPECT_TRUE(Ler(Link).contains("\nType=Link\n"));
  EXPECT_TRUE(Ler(Link).contains("\nURL=https://"));

  const TQueryPtr Log = LinhasDaInstalacao::DeUmaInstalacao(Banco);
  ASSERT_TRUE(Log);
  EXPECT_EQ(Log->FieldByName("usuario_id").toInt(), 7);
  EXPECT_EQ(Log->FieldByName("usuario_nome").toString(), QStringLiteral("MARIA"));
  EXPECT_EQ(Log->FieldByName("flags_instalacao").toString(), QStringLiteral("BCR"));

  // A second installation over the first.
  const TSaida Segunda = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
  EXPECT_EQ(Segunda.Erro, QString());
  EXPECT_EQ(Linhas("identificacao_terminais"), 1);
  EXPECT_EQ(Linhas("didizuruvi_vidaveve_log"), 2);
  EXPECT_EQ(QDir(Desktop).entryList(QDir::Files).size(), 5);
}

// A person at a terminal sees one line of standard error rewritten in place with the
// sub-step and the copy's figures; it is cleared at the end, and the summary goes to
// standard output.
TEST_F(KapinstInstalar, AtATerminalOneLineShowsTheProgress) {
  const QProcessEnvironment Ambiente = AmbienteDoTerminal();
  const Pseudoterminal::TSaida S = Pseudoterminal::Executar(
      Kapinst(), Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), Ambiente);
  EXPECT_EQ(S.Status, 0) << S.Terminal.toStdString();
  const QString Reescrita = QStringLiteral("\r\033[K");
  for (const QString &Trecho :
       {Reescrita + "Criando diretórios...", Reescrita + "Copiando arquivos do sistema...",
        Reescrita + "Copiando arquivos do sistema...  Partes baixadas: ",
        Reescrita + "Copiando arquivos do sistema...  Arquivos instalados: 7 de 7",
        // The prefix has no registry yet: Wine makes it first.
        Reescrita + "Registrando DLLs...", Reescrita + "Preparando o Wine deste usuário…",
        Reescrita + "Criando atalhos..."})
    EXPECT_TRUE(S.Terminal.contains(Trecho)) << Trecho.toStdString() << "\n" << S.Terminal.toStdString();
  // Cleared at the end: what follows (failures, here none) starts on a clean line.
  const qsizetype Fim = S.Terminal.lastIndexOf(Reescrita);
  ASSERT_GE(Fim, 0);
  EXPECT_EQ(S.Terminal.mid(Fim + Reescrita.size()), QString());
  EXPECT_FALSE(S.Terminal.contains("Senha"));
  EXPECT_TRUE(S.Saida.startsWith("Instalado em ")) << S.Saida.toStdString();
  EXPECT_EQ(S.Saida.count('\n'), 1);
}

// On a terminal of 40 or 80 columns every rewritten line fits in one row (one column
// spare): a wrapped one would leave a line behind at each rewrite.
TEST_F(KapinstInstalar, TheProgressLineIsCutToTheTerminalsWidth) {
  const QProcessEnvironment Ambiente = AmbienteDoTerminal();
  for (const int Colunas : {40, 80}) {
    SCOPED_TRACE(Colunas);
    QDir(Raiz).removeRecursively();
    const Pseudoterminal::TSaida S = Pseudoterminal::Executar(
        Kapinst(), Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), Ambiente, 180000, Colunas);
    EXPECT_EQ(S.Status, 0) << S.Terminal.toStdString();
    const QStringList Linhas = Pseudoterminal::LinhasReescritas(S.Terminal);
    ASSERT_GT(Linhas.size(), 3);
    for (const QString &L : Linhas)
      EXPECT_LE(L.size(), Colunas - 1) << L.toStdString();
    // What does not fit is cut, not wrapped: the line of the copy's figures starts as ever.
    EXPECT_TRUE(Linhas.contains(Colunas == 40 ? QStringLiteral("Copiando arquivos do sistema...  Arquiv")
                                              : QStringLiteral("Copiando arquivos do sistema...  Arquivos "
                                                               "instalados: 7 de 7")))
        << S.Terminal.toStdString();
  }
}

TEST_F(KapinstInstalar, ThePasswordOfTheDayComesFromStandardInput) {
  const QString Digitada =
      TLoginConfigSistemaHelper::GerarSenhaDigitada(QStringLiteral("12345678000195"), QDate::currentDate());
  const TSaida S = Executar(Argumentos({"--senha-do-dia", "--area-de-trabalho", Desktop}), Digitada, true);
  EXPECT_EQ(S.Erro, QString());
  TConnectionPtr Conn = TestServers::Admin(TestServers::Geral, Banco);
  EXPECT_EQ(TDatabase::GetValue(*Conn, "select usuario_id from didizuruvi_vidaveve_log").toInt(), 0);
}

// At a terminal the password is asked for on the error output and not shown.
TEST_F(KapinstInstalar, AtATerminalThePasswordIsAskedForAndNotShown) {
  const TSaida S =
      ExecutarNoTerminal(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
  EXPECT_TRUE(S.Saida.startsWith("Senha: ")) << S.Saida.toStdString();
  EXPECT_FALSE(S.Saida.contains("segredo")) << S.Saida.toStdString();
  EXPECT_TRUE(S.Saida.contains("Criando atalhos...")) << S.Saida.toStdString();
  EXPECT_EQ(Linhas("didizuruvi_vidaveve_log"), 1);
}

// Wine is asked to make the prefix (which has no registry yet) and to register both
// libraries, and is waited for. Its programs inherit neither the password nor
// kapinst's output, and open no window.
TEST_F(KapinstInstalar, WineGetsThePrefixMadeAndTheRegistrationsButNotThePassword) {
  Variaveis.insert("KAP_DATABASE_SENHA", TestServers::DefaultPassword());
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
  EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();

  const QString Dir = Raiz + "/SistemaKAP_ret/";
  const auto Windows = [](QString Caminho) { return "Z:" + Caminho.replace('/', '\\'); };
  // 64-bit libraries: the prefix's own 64-bit regsvr32, known by its place on drive C:.
  const QString Regsvr32 = "C:\\windows\\system32\\regsvr32.exe|/s|";
  QStringList Esperadas = {Regsvr32 + Windows(Dir + "grFingerX.dll") + "|",
                           Regsvr32 + "C:\\windows\\system32\\midas.dll|", "wineboot|--init|"};
  Esperadas.sort();
  EXPECT_EQ(Chamadas(), Esperadas);
  const QStringList Arquivos = QDir(Notas).entryList({"nota.*"}, QDir::Files);
  ASSERT_EQ(Arquivos.size(), 3);
  for (const QString &Arquivo : Arquivos) {
    const QByteArray Nota = Ler(Notas + Arquivo);
    EXPECT_FALSE(Nota.contains("KAP_SENHA")) << Nota.toStdString();
    EXPECT_FALSE(Nota.contains("KAP_DATABASE_SENHA")) << Nota.toStdString();
    EXPECT_FALSE(Nota.contains("segredo"));
    EXPECT_FALSE(Nota.contains("\nDISPLAY=")) << Nota.toStdString();
    EXPECT_TRUE(Nota.contains(("\nWINEPREFIX=" + Wine.chopped(1) + "\n").toUtf8())) << Nota.toStdString();
    EXPECT_TRUE(Nota.contains("\nWINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d\n"));
    EXPECT_TRUE(Nota.endsWith("/dev/null\n/dev/null\n")) << Nota.toStdString();
  }
}

// A registration that Wine answers with a failure is listed; the rest goes on.
TEST_F(KapinstInstalar, ARegistrationThatFailsInsideWineIsListed) {
  QFile Script(PastaDeProgramas + "/wine");
  ASSERT_TRUE(Script.open(QIODevice::Append));
  Script.write("case \"$3\" in *midas.dll) exit 3;; esac\n");
  Script.close();
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
  EXPECT_EQ(S.Status, 1);
  EXPECT_EQ(S.Erro, Linha(TFalhasInstalacao::Midas(TFalhaBiblioteca::De(
                        TFalhaBiblioteca::TCausa::Registro, Wine + "drive_c/windows/system32/midas.dll",
                        Destino64(), Platform::TResultadoRegistro::NaoCarregou))) +
                        "\n");
}

// Without Wine nothing can be registered: both libraries are listed.
TEST_F(KapinstInstalar, WithoutWineBothRegistrationsAreListed) {
  ASSERT_TRUE(QFile::remove(PastaDeProgramas + "/wine"));
  const QString SemWine = Pasta.path() + "/sem-wine";
  ASSERT_TRUE(QDir().mkpath(SemWine));
  for (const char *Programa : {"cp"}) {
    const QString Real = QStandardPaths::findExecutable(QString::fromLatin1(Programa));
    if (!Real.isEmpty())
      QFile::link(Real, SemWine + "/" + Programa);
  }
  PathCompleto = SemWine; // Wine may be installed on this computer: PATH leaves it out
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
  EXPECT_EQ(S.Status, 1);
  const auto NaoIniciado = [&](const QString &Arquivo) {
    return TFalhaBiblioteca::De(TFalhaBiblioteca::TCausa::Registro, Arquivo, Destino64(),
                                Platform::TResultadoRegistro::NaoIniciado);
  };
  EXPECT_EQ(S.Erro,
            Linha(TFalhasInstalacao::GrFinger(NaoIniciado(Raiz + "/SistemaKAP_ret/grFingerX.dll"))) + "\n" +
                Linha(TFalhasInstalacao::Midas(NaoIniciado(Wine + "drive_c/windows/system32/midas.dll"))) +
                "\n");
}

// A package of 32-bit libraries. The stand-in ends the 32-bit probe with 0, as
// Debian's 64-bit Wine does without its 32-bit part: nothing is registered, midas.dll
// is where the 32-bit programs look, and one line says what Wine lacks and how to add
// it. The rest of the terminal is installed.
TEST_F(KapinstInstalar, AWineWithout32BitsIsSaidAndNothingIsRegistered) {
  Fixtures::CriarAtualizador(TestServers::Geral, {Pacote(BibliotecasPE::Registravel32())});
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");

  EXPECT_EQ(S.Status, 1);
  EXPECT_EQ(S.Erro,
            Linha(TFalhasInstalacao::SemExecucao32Bits(Platform::TExecucao32Bits::WineSem32Bits)) + "\n");
  const QStringList Feitas = Chamadas();
  ASSERT_EQ(Feitas.size(), 2) << Feitas.join('\n').toStdString();
  EXPECT_TRUE(Feitas[0].endsWith("\\kap-sonda32.exe|")) << Feitas[0].toStdString();
  EXPECT_EQ(Feitas[1], QStringLiteral("wineboot|--init|"));
  EXPECT_EQ(Ler(Wine + "drive_c/windows/syswow64/midas.dll"), BibliotecasPE::Registravel32());
  EXPECT_FALSE(QFileInfo::exists(Wine + "drive_c/windows/system32/midas.dll"));
  EXPECT_TRUE(QFileInfo::exists(Raiz + "/SistemaKAP_ret/connection.conf"));
  EXPECT_TRUE(QFileInfo::exists(Desktop + "Caixa.desktop"));
  EXPECT_EQ(Linhas("identificacao_terminais"), 1);
}

// The prefix's registry says what it is: a 64-bit prefix that lacks syswow64 (a Wine
// without its 32-bit part can leave it so) gets the 32-bit midas.dll in a syswow64 made
// for it, never in system32; a 32-bit prefix gets it in system32.
TEST_F(KapinstInstalar, TheRegistryOfThePrefixSaysWhere32BitLibrariesGo) {
  Fixtures::CriarAtualizador(TestServers::Geral, {Pacote(BibliotecasPE::Registravel32())});
  struct Caso {
    const char *Nome;
    const char *Arquitetura;
    bool ComSyswow64;
    QString Pasta, Outra;
  };
  const Caso Casos[] = {{"64-bit prefix without syswow64", "win64", false, "syswow64", "system32"},
                        {"32-bit prefix with a stray syswow64", "win32", true, "system32", "syswow64"}};
  for (const Caso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    const QString Windows = Wine + "drive_c/windows/";
    QDir(Windows + "syswow64").removeRecursively();
    QFile::remove(Windows + "system32/midas.dll");
    ASSERT_TRUE(!C.ComSyswow64 || QDir().mkpath(Windows + "syswow64"));
    ArquivosDeTeste::Gravar(
        Wine + "system.reg",
        QByteArray("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=") + C.Arquitetura +
            "\n\n[Software\\\\Wine] 1797224220\n");
    const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
    EXPECT_EQ(Ler(Windows + C.Pasta + "/midas.dll"), BibliotecasPE::Registravel32()) << S.Erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Windows + C.Outra + "/midas.dll"));
  }
}

// Wine blocked (a program of the prefix waits on a FIFO the user planted, in a session
// of its own): the wait ends at its limit, the entry names the program and the time,
// the user's Wine is stopped whole, and the rest of the terminal is installed.
class KapinstWineSemResposta : public KapinstInstalar {
protected:
  // The stand-in blocks when its first argument matches Padrao; wineserver -k notes
  // its call and ends the blocked program, as the real one ends every program of the
  // prefix.
  void Bloquear(const QString &Padrao) {
    const QString Fila = Pasta.path() + "/fila";
    ASSERT_EQ(mkfifo(QFile::encodeName(Fila).constData(), 0600), 0);
    QFile Script(PastaDeProgramas + "/wine");
    ASSERT_TRUE(Script.open(QIODevice::Append));
    Script.write(QStringLiteral("case \"$1\" in %1) setsid sh -c 'echo $$ > \"%2t\"; mv \"%2t\" \"%2\"; "
                                "exec cat < \"%3\"' & wait;; esac\n")
                     .arg(Padrao, Bloqueado(), Fila)
                     .toUtf8());
    Script.close();
    ArquivosDeTeste::Gravar(PastaDeProgramas + "/wineserver",
                            QStringLiteral("#!/bin/sh\n{ printf '%s|' \"$@\"; echo; env; } > '%1parada'\n"
                                           "kill -KILL $(cat '%2')\n")
                                .arg(Notas, Bloqueado())
                                .toUtf8());
    ASSERT_TRUE(QFile::setPermissions(PastaDeProgramas + "/wineserver",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Variaveis.insert("KAP_LIMITE_PROGRAMAS", "3");
  }
  QString Bloqueado() const { return Pasta.path() + "/bloqueado"; }

  // Nothing of the blocked program runs any more, and wineserver -k was asked for in
  // the user's prefix.
  void ConferirParada() {
    const QByteArray Parada = Ler(Notas + "parada");
    EXPECT_TRUE(Parada.startsWith("-k|\n")) << Parada.toStdString();
    EXPECT_TRUE(Parada.contains(("\nWINEPREFIX=" + Wine.chopped(1) + "\n").toUtf8())) << Parada.toStdString();
    const pid_t Pid = pid_t(Ler(Bloqueado()).trimmed().toInt());
    ASSERT_GT(Pid, 0);
    const bool Parado = Programas::Terminou(Pid);
    EXPECT_TRUE(Parado);
    if (!Parado)
      kill(Pid, SIGKILL);
  }
};

TEST_F(KapinstWineSemResposta, TheProgramThatMakesThePrefix) {
  Bloquear("wineboot");
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");

  EXPECT_EQ(S.Status, 1);
  EXPECT_EQ(S.Erro, Linha(TFalhasInstalacao::PrepararWine(Platform::TFimDoPrograma::De(
                        Platform::TFimDoPrograma::TComo::SemResposta, 0, "wineboot", 3000))) +
                        "\n");
  EXPECT_EQ(Chamadas(), QStringList({"wineboot|--init|"})); // nothing more asked of that Wine
  ConferirParada();
  EXPECT_EQ(Ler(Wine + "drive_c/windows/system32/midas.dll"), BibliotecasPE::Registravel64());
  EXPECT_TRUE(QFileInfo::exists(Desktop + "Caixa.desktop"));
  EXPECT_EQ(Linhas("didizuruvi_vidaveve_log"), 1);
}

// The 32-bit probe that does not answer says so, without the commands for wine32.
TEST_F(KapinstWineSemResposta, TheThirtyTwoBitProbe) {
  Fixtures::CriarAtualizador(TestServers::Geral, {Pacote(BibliotecasPE::Registravel32())});
  Bloquear("*kap-sonda32.exe");
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");

  EXPECT_EQ(S.Status, 1);
  EXPECT_EQ(S.Erro, Linha(TFalhasInstalacao::SemExecucao32Bits(
                        Platform::TExecucao32Bits::SondaSemResposta,
                        Platform::TFimDoPrograma::De(Platform::TFimDoPrograma::TComo::SemResposta, 0,
                                                     "kap-sonda32.exe", 3000))) +
                        "\n");
  EXPECT_FALSE(S.Erro.contains("apt-get"));
  ConferirParada();
  EXPECT_EQ(Ler(Wine + "drive_c/windows/syswow64/midas.dll"), BibliotecasPE::Registravel32());
  EXPECT_TRUE(QFileInfo::exists(Desktop + "Caixa.desktop"));
}

// The same package where the probe answers (a Wine with its 32-bit part): each 32-bit
// library goes to the 32-bit regsvr32 of syswow64. Only the choice is seen here: this
// machine's kernel runs no 32-bit code, so the real registration cannot run.
TEST_F(KapinstInstalar, With32BitWineThe32BitRegsvr32RegistersThe32BitLibraries) {
  Fixtures::CriarAtualizador(TestServers::Geral, {Pacote(BibliotecasPE::Registravel32())});
  QFile Script(PastaDeProgramas + "/wine");
  ASSERT_TRUE(Script.open(QIODevice::Append));
  Script.write("case \"$1\" in *kap-sonda32.exe) exit 32;; esac\n");
  Script.close();
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");

  EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
  const QString Dir = Raiz + "/SistemaKAP_ret/";
  const QString Regsvr32 = "C:\\windows\\syswow64\\regsvr32.exe|/s|";
  const QStringList Feitas = Chamadas();
  EXPECT_TRUE(Feitas.contains(Regsvr32 + "Z:" + QString(Dir + "grFingerX.dll").replace('/', '\\') + "|"))
      << Feitas.join('\n').toStdString();
  EXPECT_TRUE(Feitas.contains(Regsvr32 + "C:\\windows\\syswow64\\midas.dll|"))
      << Feitas.join('\n').toStdString();
  EXPECT_EQ(Ler(Wine + "drive_c/windows/syswow64/midas.dll"), BibliotecasPE::Registravel32());
}

TEST_F(KapinstInstalar, TheDesktopComesFromTheTagOrTheUsersFolder) {
  const QString Tag = Pasta.path() + "/tag/";
  ASSERT_TRUE(QDir().mkpath(Tag));
  Executar(Argumentos({"--usuario", "7", "<DesktopUsuario>" + Tag + "</DesktopUsuario>"}), "segredo");
  EXPECT_TRUE(QFileInfo::exists(Tag + "Balcão.desktop"));

  ASSERT_TRUE(QDir().mkpath(Home + "Desktop"));
  Executar(Argumentos({"--usuario", "7"}), "segredo");
  EXPECT_TRUE(QFileInfo::exists(Home + "Desktop/Balcão.desktop"));
}

TEST_F(KapinstInstalar, AnOfficeServerGetsItsFolderAndOneShortcut) {
  Fixtures::BancoLoja Escritorio;
  Escritorio.TipoServidor = QStringLiteral("C");
  Escritorio.Usuarios = {{7, "MARIA", "segredo"}};
  Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Escritorio);
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
  EXPECT_EQ(S.Erro, QString());
  EXPECT_EQ(Ler(Raiz + "/SistemaKAP_esc/a.exe"), "programa a");
  EXPECT_EQ(QDir(Desktop).entryList({"*.desktop"}, QDir::Files),
            QStringList({"SistemaKAP Escritório.desktop", "Tolv Prela Kap - YouTube.desktop"}));
  EXPECT_EQ(Programas::ValidarEntradaDesktop(Desktop + "SistemaKAP Escritório.desktop"), QString());
}

TEST_F(KapinstInstalar, RefusalsInstallNothing) {
  struct Caso {
    const char *Nome;
    QStringList Args;
    QString Senha;
    QString Mensagem;
  };
  const QString Outro = TestServers::Address(TestServers::SenhaDiferente);
  const QString Ninguem = TestServers::Net() + ".250";
  const QList<Caso> Casos = {
      {"wrong password", Argumentos({"--usuario", "7"}), "errada", "Usuário ou senha inválido(s).\n"},
      {"unknown user", Argumentos({"--usuario", "8"}), "segredo", "Usuário ou senha inválido(s).\n"},
      {"wrong password of the day", Argumentos({"--senha-do-dia"}), "nada", "Senha do dia inválida.\n"},
      {"not a store database", Argumentos({"--usuario", "7"}, "mysql"), "segredo",
       QStringLiteral("O banco de dados \"mysql\" não é um banco de loja do servidor \"%1\".\n")
           .arg(TestServers::Address(TestServers::Geral))},
      {"default credentials refused",
       {"instalar", "--servidor", Outro, "--banco", Banco, "--local", Raiz, "--usuario", "7"},
       "segredo",
       "Não foi possível conectar a este servidor utilizando-se das credenciais de acesso padrão do sistema "
       "Tolv "
       "KAP.\n"},
      // The sentence, what to check, and the client library's number only as a detail.
      {"nothing listening",
       {"instalar", "--servidor", Ninguem, "--banco", Banco, "--local", Raiz, "--usuario", "7"},
       "segredo",
       "Não foi possível conectar ao servidor com o host informado.  Verifique se o nome ou IP do servidor "
       "foi digitado corretamente; se o servidor de banco de dados está ligado e funcionando; se a porta, "
       "quando informada depois de dois-pontos (como em 192.168.0.10:3307), é a do servidor e um número de 1 "
       "a 65535; e se um firewall não bloqueia a conexão a essa porta (3306 quando nenhuma é informada).  "
       "Detalhe técnico: erro 2003: "}};
  for (const Caso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    const TSaida S = Executar(C.Args, C.Senha);
    EXPECT_EQ(S.Status, 3);
    if (C.Mensagem.endsWith('\n'))
      EXPECT_EQ(S.Erro, "kapinst: " + C.Mensagem);
    else
      EXPECT_TRUE(S.Erro.startsWith("kapinst: " + C.Mensagem) && S.Erro.count('\n') == 1)
          << S.Erro.toStdString();
    EXPECT_EQ(S.Saida, QString());
    EXPECT_FALSE(QFileInfo::exists(Raiz));
  }
  // A database password given in place of the default one, refused: the blame is not
  // put on the default credentials nobody tried.
  Variaveis.insert("KAP_DATABASE_SENHA", "errada");
  const TSaida Dada = Executar(Argumentos({"--usuario", "7"}), "segredo");
  Variaveis.remove("KAP_DATABASE_SENHA");
  EXPECT_EQ(Dada.Status, 3);
  EXPECT_EQ(Dada.Erro, "kapinst: O servidor recusou o usuário e a senha do banco de dados informados.\n");
  EXPECT_FALSE(QFileInfo::exists(Raiz));
  EXPECT_EQ(Linhas("identificacao_terminais"), 0);

  // A server without a released package: the check's own warning.
  Fixtures::PacoteArmazenado Retido = Pacote();
  Retido.Liberado = "N";
  Fixtures::CriarAtualizador(TestServers::Geral, {Retido});
  const TSaida S = Executar(Argumentos({"--usuario", "7"}), "segredo");
  EXPECT_EQ(S.Status, 3);
  EXPECT_TRUE(S.Erro.contains("Não foi possível recuperar o pacote de atualização ativo."))
      << S.Erro.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Raiz));
}

// A name from the package cannot steer the terminal or add a failure of its own: the
// entry refused for leaving the folder is one line, its control characters escaped.
TEST_F(KapinstInstalar, FileNamesFromThePackageCannotForgeAFailure) {
  const QString Nome = QStringLiteral("../\x1b]0;x\x07\x1b[2J\nkapinst: Falso: forjado");
  const QByteArray Zip =
      ZipFixture::Criar({{.Nome = "a.exe", .Conteudo = "a"}, {.Nome = Nome, .Conteudo = "fora"}});
  Fixtures::CriarAtualizador(
      TestServers::Geral,
      {Fixtures::PacoteArmazenado(3, 2024060101, {ArquivoArmazenado("Programas.zip", Zip)})});
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
  EXPECT_EQ(S.Status, 1) << S.Erro.toStdString();
  EXPECT_FALSE(S.Erro.contains(QChar(0x1b)));
  EXPECT_FALSE(S.Erro.contains(QChar(0x07)));
  const QStringList Linhas = S.Erro.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (const QString &L : Linhas)
    EXPECT_FALSE(L.startsWith(QStringLiteral("kapinst: Falso"))) << L.toStdString();
  EXPECT_TRUE(Linhas.contains(
      QStringLiteral("kapinst: Erro ao extrair arquivo do sistema: O item "
                     "\"../\\x1b]0;x\\x07\\x1b[2J\\nkapinst: Falso: forjado\" do "
                     "arquivo \"Programas.zip\" foi recusado porque ficaria fora da pasta do terminal.")))
      << S.Erro.toStdString();
}

// Other database credentials on standard input: the first line is the database's
// password, the next one the user's.
TEST_F(KapinstInstalar, TheDatabasePasswordCanComeFirstOnTheInput) {
  const TSaida S =
      Executar(Argumentos({"--usuario", "7", "--senha-do-banco-na-entrada", "--area-de-trabalho", Desktop}),
               TestServers::DefaultPassword() + "\nsegredo", true);
  EXPECT_EQ(S.Erro, QString());
  EXPECT_EQ(Linhas("didizuruvi_vidaveve_log"), 1);
  const TSaida Errada =
      Executar(Argumentos({"--usuario", "7", "--senha-do-banco-na-entrada"}), "errada\nsegredo", true);
  EXPECT_EQ(Errada.Status, 3);
  EXPECT_TRUE(Errada.Erro.startsWith(QStringLiteral("kapinst: "))) << Errada.Erro.toStdString();
}

// Names that are not ASCII install whatever the caller's locale: none at all (LANG and
// LC_ALL unset) or a UTF-8 one.
TEST_F(KapinstInstalar, NonAsciiNamesInstallWhateverTheLocale) {
  Fixtures::PacoteArmazenado ComNomes = Pacote();
  ComNomes.Arquivos << ArquivoArmazenado(
      "Nomes.zip", ZipFixture::Criar({{.Nome = QStringLiteral("Relatório ação.txt"), .Conteudo = "pt"},
                                      {.Nome = QStringLiteral("Русский/Отчёт.txt"), .Conteudo = "ru"},
                                      {.Nome = QStringLiteral("日本語.txt"), .Conteudo = "ja"}}));
  Fixtures::CriarAtualizador(TestServers::Geral, {ComNomes});
  for (const QString &Locale : {QString(), QStringLiteral("C.UTF-8")}) {
    SCOPED_TRACE(Locale.isEmpty() ? "no locale" : Locale.toStdString());
    QDir(Raiz).removeRecursively();
    AjustarAmbiente = [Locale](QProcessEnvironment &Ambiente) {
      for (const char *Nome : {"LANG", "LC_ALL", "LC_CTYPE", "LANGUAGE"})
        Ambiente.remove(Nome);
      if (!Locale.isEmpty()) {
        Ambiente.insert("LANG", Locale);
        Ambiente.insert("LC_ALL", Locale);
      }
    };
    const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
    EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
    EXPECT_EQ(S.Erro, QString());
    const QString Dir = Raiz + "/SistemaKAP_ret/";
    EXPECT_EQ(Ler(Dir + QStringLiteral("Relatório ação.txt")), "pt");
    EXPECT_EQ(Ler(Dir + QStringLiteral("Русский/Отчёт.txt")), "ru");
    EXPECT_EQ(Ler(Dir + QStringLiteral("日本語.txt")), "ja");
  }
}

// True while Sinal waits to be taken by the process (its shared pending set, /proc).
bool SinalPendente(pid_t Pid, int Sinal) {
  QFile Status(QStringLiteral("/proc/%1/status").arg(Pid));
  if (!Status.open(QIODevice::ReadOnly))
    return false;
  for (const QByteArray &Linha : Status.readAll().split('\n')) {
    if (Linha.startsWith("ShdPnd:"))
      return (Linha.mid(7).trimmed().toULongLong(nullptr, 16) >> (Sinal - 1)) & 1;
  }
  return false;
}

// A package whose archive expands far beyond the disk: the archive is refused before
// anything of it is written, listed, no file of the package is placed (the folder stays
// as it was), and the run does not end with 0.
TEST_F(KapinstInstalar, AnArchiveLargerThanTheDiskIsAFailure) {
  DiscoPequeno Disco(16 << 20);
  if (!Disco.Montado())
    GTEST_SKIP() << Disco.Motivo().toStdString();
  Fixtures::PacoteArmazenado Bomba = Pacote();
  Bomba.Arquivos << ArquivoArmazenado(
      "Bomba.zip", ZipFixture::Criar({{.Nome = "zeros.bin", .Conteudo = QByteArray(64 << 20, '\0')}}));
  Fixtures::CriarAtualizador(TestServers::Geral, {Bomba});
  Raiz = Disco.Caminho() + "raiz";
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
  EXPECT_EQ(S.Status, 1);
  EXPECT_TRUE(S.Erro.contains("Não foi possível extrair o arquivo \"Bomba.zip\"")) << S.Erro.toStdString();
  EXPECT_TRUE(S.Erro.contains("só há")) << S.Erro.toStdString();
  EXPECT_TRUE(S.Erro.contains("kapinst: Espaço insuficiente no disco: O pacote não coube no disco de \"" + Raiz +
                              "/SistemaKAP_ret/\""))
      << S.Erro.toStdString();
  for (const char *Nome : {"zeros.bin", "version.upd", "a.exe", "Caixa.exe", "midas.dll"})
    EXPECT_FALSE(QFileInfo::exists(Raiz + "/SistemaKAP_ret/" + Nome)) << Nome;
}

// While another run holds the terminal folder, kapinst is refused at once (status 3).
TEST_F(KapinstInstalar, ASecondRunIntoTheSameFolderIsRefused) {
  const QString Dir = Raiz + "/SistemaKAP_ret/";
  ASSERT_TRUE(QDir().mkpath(Dir));
  const Platform::TPastaSegura Outra = Platform::TPastaSegura::Abrir(Dir.toStdString());
  ASSERT_TRUE(Outra.Travar());
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
  EXPECT_EQ(S.Status, 3);
  EXPECT_EQ(S.Erro, Linha(TFalhasInstalacao::PastaOcupada(Dir)) + "\n");
  EXPECT_EQ(QDir(Dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  EXPECT_EQ(QDir(Desktop).entryList(QDir::Files), QStringList());
  EXPECT_EQ(Linhas("identificacao_terminais"), 0);
}

// Stopped while it downloads (the piece read is held by a table lock until the signal
// has arrived), kapinst removes its temporary files, keeps the version and ends with
// 128 + the signal's number.
TEST_F(KapinstInstalar, AnInterruptedRunRemovesItsTemporaryFiles) {
  const QString Dir = Raiz + "/SistemaKAP_ret/";
  ASSERT_TRUE(QDir().mkpath(Dir));
  QFile Versao(Dir + "version.upd");
  ASSERT_TRUE(Versao.open(QIODevice::WriteOnly));
  Versao.write("[Pacote]\r\nVersao=7\r\n");
  Versao.close();
  for (int Sinal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(Sinal);
    TConnectionPtr Trava = TestServers::Admin(TestServers::Geral, "atualizador");
    TDatabase::ExecuteSql(*Trava, "LOCK TABLES executavel_det WRITE");
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert("HOME", Home);
    Ambiente.insert("WINEPREFIX", Wine);
    Ambiente.insert("KAP_SENHA", "segredo");
    for (const char *Nome : {"SUDO_UID", "SUDO_USER", "PKEXEC_UID"})
      Ambiente.remove(Nome);
    QProcess Processo;
    Processo.setProcessEnvironment(Ambiente);
    Processo.start(Kapinst(), Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}));
    ASSERT_TRUE(Processo.waitForStarted());
    EXPECT_TRUE(LeiturasBloqueadas(1));
    // The lock goes only once the signal is no longer pending (its handler has taken it),
    // so the blocked read is the last one the run makes.
    ::kill(pid_t(Processo.processId()), Sinal);
    for (int I = 0; I < 1200 && SinalPendente(pid_t(Processo.processId()), Sinal); ++I)
      QThread::msleep(10);
    Trava.reset();
    ASSERT_TRUE(Processo.waitForFinished(120000));
    EXPECT_EQ(Processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Processo.exitCode(), 128 + Sinal);
    const QString Erro = QString::fromUtf8(Processo.readAllStandardError());
    EXPECT_TRUE(Erro.contains(Linha(TFalhasInstalacao::Interrompida())));
    // Said when the signal came, before the run stopped.
    EXPECT_TRUE(Erro.startsWith(QStringLiteral("kapinst: Interrompendo…\n"))) << Erro.toStdString();
    // The one summary line says so too.
    const QString Resumo = QString::fromUtf8(Processo.readAllStandardOutput());
    EXPECT_TRUE(Resumo.startsWith("Instalação interrompida em " + Dir + ": ")) << Resumo.toStdString();
    EXPECT_EQ(Resumo.count('\n'), 1) << Resumo.toStdString();
    EXPECT_EQ(Ler(Dir + "version.upd"), "[Pacote]\r\nVersao=7\r\n");
    EXPECT_EQ(QDir(Dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"version.upd"}));
    EXPECT_EQ(Linhas("identificacao_terminais"), 0);
  }
}

// Mistakes in how the command was given are usage errors (status 2), said before
// anything is asked of the server or installed: a user code that is no number, a
// desktop folder that does not exist, no password at all (not even an empty line), a
// blank password of the day. An empty user's password is not one of them: see
// AUserWithAnEmptyPasswordIsAccepted.
TEST_F(KapinstInstalar, MistakesInTheCommandAreUsageErrorsBeforeAnyConnection) {
  struct Caso {
    const char *Nome;
    QStringList Args;
    QString Senha;
    bool PelaEntrada;
    QString Motivo;
  };
  const QString Ausente = Pasta.path() + "/nao-existe";
  const QList<Caso> Casos = {
      {"user code not a number", Argumentos({"--usuario", "joao"}), "segredo", false,
       "o valor de --usuario deve ser o código numérico de um usuário do sistema: joao"},
      {"desktop folder missing", Argumentos({"--usuario", "7", "--area-de-trabalho", Ausente}), "segredo",
       false, "a pasta de --area-de-trabalho não existe: " + Ausente},
      {"no password on the input", Argumentos({"--usuario", "7"}), "", true,
       "falta a senha: dê-a na variável KAP_SENHA ou na primeira linha da entrada padrão"},
      {"an empty password of the day", Argumentos({"--senha-do-dia"}), "", false,
       "falta a senha do dia: dê-a na variável KAP_SENHA ou na primeira linha da entrada padrão"},
      {"a blank password of the day", Argumentos({"--senha-do-dia"}), "  ", false,
       "falta a senha do dia: dê-a na variável KAP_SENHA ou na primeira linha da entrada padrão"},
  };
  for (const Caso &C : Casos) {
    SCOPED_TRACE(C.Nome);
    Programas::TOpcoes Opcoes;
    Opcoes.Ambiente = AmbienteDeExecucao(C.Senha, C.PelaEntrada);
    if (C.PelaEntrada)
      Opcoes.Entrada = C.Senha.toUtf8(); // nothing at all: the input ends at once
    const TSaida S = Programas::Executar(Kapinst(), C.Args, Opcoes);
    EXPECT_EQ(S.Status, 2);
    EXPECT_EQ(S.Erro, "kapinst: " + C.Motivo + "\nUse 'kapinst instalar --help'.\n");
    EXPECT_EQ(S.Saida, QString());
    EXPECT_FALSE(QFileInfo::exists(Raiz));
  }
  EXPECT_EQ(Linhas("identificacao_terminais"), 0);
}

// A user whose stored password is empty is accepted with an empty password, from the
// variable or as an empty line on the input, as the wizard accepts them.
TEST_F(KapinstInstalar, AUserWithAnEmptyPasswordIsAccepted) {
  Fixtures::BancoLoja Loja;
  Loja.Usuarios = {{7, "MARIA", "segredo"}, {9, "JOSE", ""}};
  Fixtures::CriarBancoLoja(TestServers::Geral, Banco, Loja);
  for (const bool PelaEntrada : {false, true}) {
    SCOPED_TRACE(PelaEntrada ? "an empty line" : "an empty KAP_SENHA");
    QDir(Raiz).removeRecursively();
    const TSaida S = Executar(Argumentos({"--usuario", "9", "--area-de-trabalho", Desktop}), "", PelaEntrada);
    EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
    EXPECT_EQ(Ler(Raiz + "/SistemaKAP_ret/a.exe"), "programa a");
  }
  // The stored password is still compared: a user who has one is not let in without it.
  const TSaida Sem = Executar(Argumentos({"--usuario", "7"}), "");
  EXPECT_EQ(Sem.Status, 3);
  EXPECT_EQ(Sem.Erro, "kapinst: Usuário ou senha inválido(s).\n");
}

// A place that cannot hold the terminal is refused with its real reason, not said to
// be missing, and nothing installed is never "installed with failures" (status 1):
// a root that is a file or that the system does not let be made is refused before the
// run; a terminal folder that cannot be made, met by the run, ends as a refusal too.
TEST_F(KapinstInstalar, APlaceThatCannotHoldTheTerminalIsRefusedWithItsReason) {
  const QString Arquivo = Pasta.path() + "/arquivo";
  ArquivosDeTeste::Gravar(Arquivo, "não sou pasta");
  const struct {
    const char *Nome;
    QString Local;
    QString Motivo;
  } Casos[] = {
      {"a file", Arquivo, "kapinst: \"" + Arquivo + "\" é um arquivo, não uma pasta.\n"},
      {"under a file", Arquivo + "/raiz", "kapinst: \"" + Arquivo + "\" é um arquivo, não uma pasta.\n"},
      {"where the system takes no folder", "/proc/kap",
       "kapinst: Não foi possível criar a pasta \"/proc/kap\": a pasta \"/proc\" não aceita pastas novas.\n"},
  };
  for (const auto &C : Casos) {
    SCOPED_TRACE(C.Nome);
    const TSaida S = Executar({"instalar", "--servidor", TestServers::Address(TestServers::Geral), "--banco",
                               Banco, "--local", C.Local, "--usuario", "7"},
                              "segredo");
    EXPECT_EQ(S.Status, 3);
    EXPECT_EQ(S.Erro, C.Motivo);
    EXPECT_FALSE(S.Erro.contains(QStringLiteral("não existe")));
    EXPECT_EQ(S.Saida, QString());
  }
  EXPECT_EQ(Ler(Arquivo), "não sou pasta");

  // The root is there, but a file has the terminal folder's name.
  ASSERT_TRUE(QDir().mkpath(Raiz));
  ArquivosDeTeste::Gravar(Raiz + "/SistemaKAP_ret", "não sou pasta");
  const TSaida S = Executar(Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}), "segredo");
  EXPECT_EQ(S.Status, 3) << S.Erro.toStdString();
  EXPECT_TRUE(S.Saida.startsWith("Nada instalado em ")) << S.Saida.toStdString();
  EXPECT_EQ(Linhas("identificacao_terminais"), 0);
}

// A server that takes the connection and then says nothing: the reason in Portuguese,
// the client library's words only as a detail, and no blame on credentials nobody typed.
TEST_F(KapinstInstalar, AFrozenServerIsExplainedInPortuguese) {
  if (!TestServers::PodeControlar())
    GTEST_SKIP() << "freezing a test server needs the build machine's script";
  TestServers::Congelar(TestServers::Interrompivel);
  struct Garantia {
    ~Garantia() { TestServers::Descongelar(TestServers::Interrompivel); }
  } Descongela;
  Variaveis.insert("KAP_DB_IO_TIMEOUT", "2");
  const TSaida S = Executar({"instalar", "--servidor", TestServers::Address(TestServers::Interrompivel),
                             "--banco", Banco, "--local", Raiz, "--usuario", "7"},
                            "segredo");
  EXPECT_EQ(S.Status, 3);
  EXPECT_TRUE(S.Erro.startsWith("kapinst: 2013: O servidor deixou de responder e a conexão foi perdida."))
      << S.Erro.toStdString();
  EXPECT_TRUE(S.Erro.contains("Detalhe técnico: ")) << S.Erro.toStdString();
  EXPECT_FALSE(S.Erro.contains("credenciais")) << S.Erro.toStdString();
  EXPECT_EQ(S.Erro.count('\n'), 1);
  EXPECT_FALSE(QFileInfo::exists(Raiz));
}

// Ctrl+C is acknowledged the moment it arrives, on the progress line, while the run is
// still held in its download (the test keeps the table locked); a second Ctrl+C says
// that the program stops without cleaning up, and it does, at once.
TEST_F(KapinstInstalar, CtrlCIsAcknowledgedAtOnceAndASecondOneStopsWithoutCleaning) {
  const QProcessEnvironment Ambiente = AmbienteDoTerminal();
  for (const int Colunas : {40, 80}) {
    SCOPED_TRACE(Colunas);
    QDir(Raiz).removeRecursively();
    TConnectionPtr Trava = TestServers::Admin(TestServers::Geral, "atualizador");
    TDatabase::ExecuteSql(*Trava, "LOCK TABLES executavel_det WRITE");
    Pseudoterminal::TSessao Sessao(Kapinst(), Argumentos({"--usuario", "7", "--area-de-trabalho", Desktop}),
                                   Ambiente, Colunas);
    ASSERT_TRUE(Sessao.Iniciada());
    ASSERT_TRUE(LeiturasBloqueadas(1)) << Sessao.Tela().constData();
    ::kill(pid_t(Sessao.Pid()), SIGINT);
    EXPECT_TRUE(Sessao.Aguardar(QStringLiteral("\r\033[KInterrompendo…"))) << Sessao.Tela().constData();
    // Still held by the lock: the words came before the run could stop.
    EXPECT_TRUE(LeiturasBloqueadas(1));
    ::kill(pid_t(Sessao.Pid()), SIGINT);
    const Pseudoterminal::TSaida S = Sessao.Terminar();
    Trava.reset();
    EXPECT_EQ(S.Sinal, SIGINT) << S.Terminal.toStdString();
    EXPECT_TRUE(
        S.Terminal.contains("\r\033[Kkapinst: interrompido de novo: o programa para agora, sem remover "
                            "os arquivos temporários da instalação\r\n"))
        << S.Terminal.toStdString();
    EXPECT_EQ(S.Saida, QString()); // no summary: it did not get that far
  }
}

// A port no server can have is not quietly another one (4294970602 would wrap to 3306),
// nor is a password tag that cannot be deciphered quietly the default password: both
// are wrong usage, said in one line, and nothing is installed nor written.
TEST_F(KapinstInstalar, PortsAndPasswordTagsThatCannotBeAreWrongUsage) {
  const QString Servidor = TestServers::Address(TestServers::Geral);
  const QString Porta = QStringLiteral(
      "kapinst: o endereço de --servidor não é válido (a porta deve ser um número de 1 a 65535): ");
  const QString Tag = QStringLiteral("kapinst: a tag <DatabaseSenha> não pôde ser decifrada");
  const QList<std::pair<QStringList, QString>> Casos = {
      {{"--servidor", Servidor + ":4294970602"}, Porta + Servidor + ":4294970602"},
      {{"--servidor", Servidor + ":0"}, Porta + Servidor + ":0"},
      {{"--servidor", Servidor + ":65536"}, Porta + Servidor + ":65536"},
      {{"--servidor", Servidor, "<DatabaseSenha>zz</DatabaseSenha>"}, Tag},
      {{"--servidor", Servidor, "<DatabaseSenha>A</DatabaseSenha>"}, Tag}};
  for (const auto &[Servidores, Mensagem] : Casos) {
    SCOPED_TRACE(Servidores.join(' ').toStdString());
    const TSaida S = Executar(QStringList{"instalar"} + Servidores +
                                  QStringList{"--banco", Banco, "--local", Raiz, "--usuario", "7"},
                              "segredo");
    EXPECT_EQ(S.Status, 2);
    EXPECT_TRUE(S.Erro.startsWith(Mensagem)) << S.Erro.toStdString();
    EXPECT_EQ(S.Erro.count('\n'), 2) << S.Erro.toStdString(); // the reason and the pointer to the help
    EXPECT_FALSE(QFileInfo::exists(Raiz));
  }
  EXPECT_EQ(Linhas("identificacao_terminais"), 0);
  // The ends of the range are ports.
  const TSaida S = Executar(
      {"instalar", "--servidor", Servidor + ":65535", "--banco", Banco, "--local", Raiz, "--usuario", "7"},
      "segredo");
  EXPECT_EQ(S.Status, 3) << S.Erro.toStdString(); // nothing listens there
  EXPECT_TRUE(S.Erro.startsWith("kapinst: Não foi possível conectar ao servidor com o host informado. "))
      << S.Erro.toStdString();
  EXPECT_TRUE(S.Erro.contains(QStringLiteral("Detalhe técnico: erro 2003: "))) << S.Erro.toStdString();
}

// Killed (SIGKILL) at each phase of an update over an installed older version: right
// after the kill the folder holds one version of the package's files, and version.upd
// names it; only a kill during the final pass leaves a mix, which the next run finishes
// before anything else (here a run whose own package cannot be used at all, so that what
// it finishes shows) and says so. No temporary file stays after the next run, and the
// retail system's own files are never touched.
TEST_F(KapinstInstalar, AKilledUpdateNeverLeavesTwoVersionsMixed) {
  const QString Dir = Raiz + "/SistemaKAP_ret/";
  const QString Aviso = Pasta.path() + "/parado";
  const QStringList Identificacao = {"--usuario", "7", "--area-de-trabalho", Desktop};
  const QMap<QString, QByteArray> DaLoja = {{"dados/loja.fdb", "o banco da loja"},
                                            {"Relatorio.txt", "um relatório"},
                                            {"sub/proprio.ini", "da loja"}};
  // Every file of version C fails its checksum: a run with it places nothing.
  Fixtures::PacoteArmazenado Quebrado = Versao('C', 9, 2024090101);
  for (ArquivoArmazenado &A : Quebrado.Arquivos)
    A.Md5 = Fixtures::Md5("outros bytes");
  const struct {
    const char *Ponto;
    char Logo; // the folder's version right after the kill ('M': the pass was cut)
  } Casos[] = {{"download:2", 'A'}, {"conferencia:1", 'A'}, {"extracao:1", 'A'}, {"passagem:1", 'M'},
               {"passagem:4", 'M'}, {"configuracao", 'B'},  {"atalhos:1", 'B'}};
  for (const auto &Caso : Casos) {
    SCOPED_TRACE(Caso.Ponto);
    QDir(Raiz).removeRecursively();
    Fixtures::CriarAtualizador(TestServers::Geral, {Versao('A', 3, 2024010101)});
    const TSaida Antes = Executar(Argumentos(Identificacao), "segredo");
    ASSERT_EQ(Antes.Status, 0) << Antes.Erro.toStdString();
    for (const auto &[Nome, Bytes] : DaLoja.asKeyValueRange()) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(Dir + Nome).path()));
      ArquivosDeTeste::Gravar(Dir + Nome, Bytes);
    }
    Fixtures::CriarAtualizador(TestServers::Geral, {Versao('B', 4, 2024060101)});

    QProcess Processo;
    const bool Parou = IniciarAtePausa(Processo, Caso.Ponto, Argumentos(Identificacao), Aviso);
    Processo.kill(); // SIGKILL
    ASSERT_TRUE(Processo.waitForFinished(60000));
    ASSERT_TRUE(Parou) << Processo.readAllStandardError().toStdString();

    const char Logo = VersaoNaPasta(Dir);
    EXPECT_EQ(Logo, Caso.Logo);
    if (Logo != 'M') {
      EXPECT_EQ(TIniFile(Dir + "version.upd").ReadString("Pacote", "Versao", ""),
                Logo == 'A' ? QStringLiteral("2024010101") : QStringLiteral("2024060101"));
    }

    const bool NaPassagem = Caso.Logo == 'M';
    if (NaPassagem)
      Fixtures::CriarAtualizador(TestServers::Geral, {Quebrado});
    const TSaida Seguinte = Executar(Argumentos(Identificacao), "segredo");
    EXPECT_EQ(
        Seguinte.Erro.contains(QStringLiteral("kapinst: Instalação anterior interrompida: A instalação "
                                              "anterior foi interrompida enquanto colocava os arquivos do "
                                              "pacote em \"%1\". Ela foi concluída agora: ")
                                   .arg(Dir)),
        NaPassagem)
        << Seguinte.Erro.toStdString();
    EXPECT_EQ(VersaoNaPasta(Dir), 'B');
    EXPECT_EQ(TIniFile(Dir + "version.upd").ReadString("Pacote", "Versao", ""), QStringLiteral("2024060101"));
    EXPECT_EQ(Temporarios(Dir), QStringList());
    for (const auto &[Nome, Bytes] : DaLoja.asKeyValueRange())
      EXPECT_EQ(Ler(Dir + Nome), Bytes) << Nome.toStdString();
  }
}

// A signal during the final pass does not cut it: the pass ends, then the run stops
// before the configuration; the summary counts the files that did change, the failure
// says the package's files are in place, version.upd names the new version.
TEST_F(KapinstInstalar, ASignalDuringTheFinalPassLetsItEndAndTheSummarySaysWhatChanged) {
  const QString Dir = Raiz + "/SistemaKAP_ret/";
  const QString Aviso = Pasta.path() + "/parado";
  const QStringList Identificacao = {"--usuario", "7", "--area-de-trabalho", Desktop};
  Fixtures::CriarAtualizador(TestServers::Geral, {Versao('A', 3, 2024010101)});
  ASSERT_EQ(Executar(Argumentos(Identificacao), "segredo").Status, 0);
  const QByteArray ConfiguracaoAnterior = Ler(Dir + "sistema_kap.ini");
  Fixtures::CriarAtualizador(TestServers::Geral, {Versao('B', 4, 2024060101)});
  QProcess Processo;
  ASSERT_TRUE(IniciarAtePausa(Processo, "passagem:2", Argumentos(Identificacao), Aviso))
      << Processo.readAllStandardError().toStdString();
  ::kill(pid_t(Processo.processId()), SIGTERM);
  ASSERT_TRUE(Processo.waitForFinished(120000));
  EXPECT_EQ(Processo.exitCode(), 128 + SIGTERM);
  EXPECT_TRUE(QString::fromUtf8(Processo.readAllStandardError())
                  .contains(Linha(TFalhasInstalacao::Interrompida(true))));
  // Caixa.exe, the fonts, Relatorios/r.txt, VemarNFe.exe, a.exe, the libraries, novo.dll,
  // sub/b.dll and version.upd.
  const QString Resumo = QString::fromUtf8(Processo.readAllStandardOutput());
  EXPECT_TRUE(Resumo.startsWith("Instalação interrompida em " + Dir + ": 11 arquivos, "))
      << Resumo.toStdString();
  EXPECT_EQ(VersaoNaPasta(Dir), 'B');
  EXPECT_EQ(TIniFile(Dir + "version.upd").ReadString("Pacote", "Versao", ""), QStringLiteral("2024060101"));
  EXPECT_EQ(Ler(Dir + "sistema_kap.ini"), ConfiguracaoAnterior); // the configuration was not reached
  EXPECT_EQ(Temporarios(Dir), QStringList());
}

TEST_F(KapinstInstalar, WrongUsageEndsWithStatusTwo) {
  for (const QStringList &Args :
       {QStringList{"instalar", "--servidor", "x", "--local", Raiz, "--usuario", "7"},
        QStringList{"instalar", "--servidor", "x", "--banco", "b", "--local", Raiz},
        QStringList{"instalar", "--servidor", "x", "--banco", "b", "--local", Raiz, "--usuario", "7",
                    "--senha-do-dia"},
        QStringList{"instalar", "--servidor", "x", "--banco", "b", "--local", Raiz, "--usuario", "7",
                    "--senha", "s"},
        QStringList{"instalar", "--servidor"}}) {
    const TSaida S = Executar(Args, "segredo");
    EXPECT_EQ(S.Status, 2) << Args.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Raiz));
  }
}

} // namespace
