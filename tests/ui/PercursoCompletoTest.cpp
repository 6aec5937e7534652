// The whole wizard walked as a person walks it: the automatic search over the loopback
// test server, the pick of the store database, the identification, the options step on
// a temporary drive, the run and the conclusion, then once more through "Tentar instalar
// o terminal novamente". The operating system is the fake platform (without Wine, so
// the library registrations fail and are listed); the server, the package and the
// archive are real.
#include "Engine/FalhasInstalacao.h"
#include "Formatos/Crypt.h"
#include "Formatos/IniFile.h"
#include "KapBuildSettings.h"
#include "Lib/ULoginConfigSistemaHelper.h"
#include "View/Componentes/LabelClicavel.h"
#include "View/Componentes/ModeloErros.h"
#include "View/Componentes/ScrollBox.h"
#include "View/ErrosInstalacao.h"
#include "View/Etapa/Autenticacao.h"
#include "View/Etapa/Conclusao.h"
#include "View/Etapa/Configuracao.h"
#include "View/Etapa/InfoAdicional.h"
#include "View/Etapa/Inicial.h"
#include "View/Etapa/SelTipoUsuario.h"
#include "View/Etapa/ServidoresAutomatico.h"
#include "View/Frame/Servidores.h"
#include "support/BibliotecasPE.h"
#include "support/ConfiguracaoRetaguarda.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/TestServers.h"
#include "support/ZipFixture.h"
#include "ui/Apoio/Janela.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using Fixtures::ArquivoArmazenado;
using Fixtures::PacoteArmazenado;
using TTipo = TMensagensRoteirizadas::TTipo;

namespace {

// Every fixture, admin connection and address check in the file uses this one test server role, so
// the search, the seeded databases and the row checks all point at the same server.
constexpr int Papel = TestServers::Manual;
const QString Banco = QStringLiteral("ui_e2e_loja");
const QString Cnpj = QStringLiteral("12345678000195");
const QString Computador = QStringLiteral("CAIXA-E2E");
const QString EnderecoLocal = QStringLiteral("192.168.15.40");
// The uppercase hex of the fake adapter's hardware address set in SetUp, with no separators: bytes
// 02 fc 00 00 00 e2 give "02FC000000E2"; connection.conf and identificacao_terminais must both
// carry it in this form.
const QString Mac = QStringLiteral("02FC000000E2");
// SetUp stores one older package (2023010101) and one at VersaoPacote + 1 that is not released, so
// only this version may be installed; version.upd must record exactly this number.
const qint64 VersaoPacote = 2024050601;
// Both helper waits (AguardarView and the search wait in BuscarEEscolherServidor) use this bound,
// so a stuck step fails the test after 120 s instead of hanging it.
constexpr int Limite = 120000; // ms; a whole run on a loaded machine stays far below
// The confirmation raised when the chosen root folder is missing; EscolherDisco queues a "yes"
// before pressing Próximo and then checks that this was the first confirmation asked.
const QString MensagemCriarPasta = QStringLiteral("O diretório informado não existe, deseja criá-lo?");

// The files of the released package: an archive that is extracted into the terminal
// folder and plain files copied as they are.
struct TPacote {
  // The program files differ in size, so a file copied under the wrong name fails the byte
  // comparisons in VerificarPastaTerminal.
  QByteArray Vemar = Fixtures::Bytes(70000, 3);
  QByteArray Balcao = Fixtures::Bytes(900, 4);
  QByteArray Relatorio = QByteArrayLiteral("relatório do caixa");
  QByteArray SistemaKap = Fixtures::Bytes(20000, 5);
  // The retail system's libraries are 32-bit ones.
  QByteArray Midas = BibliotecasPE::Registravel32();
  QByteArray GrFinger = BibliotecasPE::Registravel32();
  QByteArray Orator = QByteArrayLiteral("fonte");

  // The archive carries the three program files, one of them in a subfolder and stored without
  // compression, so extraction of compressed and stored entries and the creation of nested folders
  // are all exercised. The remaining entries are copied as they are.
  QList<ArquivoArmazenado> Arquivos() const {
    const QByteArray Zip = ZipFixture::Criar(
        {{.Nome = QStringLiteral("Vemar.exe"), .Conteudo = Vemar},
         {.Nome = QStringLiteral("VemarBalcao.exe"), .Conteudo = Balcao},
         {.Nome = QStringLiteral("Relatorios/Caixa.rpt"), .Conteudo = Relatorio, .Comprimir = false}});
    return {ArquivoArmazenado(QStringLiteral("Programas.zip"), Zip, 4096),
            ArquivoArmazenado(QStringLiteral("SistemaKap.exe"), SistemaKap, 8192),
            ArquivoArmazenado(QStringLiteral("midas.dll"), Midas),
            ArquivoArmazenado(QStringLiteral("grFingerX.dll"), GrFinger),
            ArquivoArmazenado(QStringLiteral("ORATOR10.TTF"), Orator),
            ArquivoArmazenado(QStringLiteral("ORATOR15.TTF"), Orator)};
  }
};

// Turns each pair of hex digits into one character with that code, e.g. "41" gives 'A'; a trailing
// odd digit is dropped. An invalid pair makes toUShort return 0, giving a NUL character. Used to
// read the values of connection.conf.
QString DeHex(const QString &Hex) {
  QString Texto;
  for (qsizetype I = 0; I + 1 < Hex.size(); I += 2)
    Texto += QChar(Hex.mid(I, 2).toUShort(nullptr, 16));
  return Texto;
}

// An unreadable or missing file yields an empty array, so comparisons against non-empty expected
// contents fail rather than stop the test.
QByteArray Conteudo(const QString &Arquivo) {
  QFile F(Arquivo);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The rows of a query on the store database as text ("NULL" for NULL).
QList<QStringList> Linhas(const QString &Sql) {
  // Each call opens its own admin connection to the store database, so it sees what the wizard has
  // committed by then.
  TConnectionPtr Conn = TestServers::Admin(Papel, Banco);
  TQueryPtr Q = TDatabase::Get(*Conn, Sql);
  QList<QStringList> Resultado;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    QStringList Linha;
    for (int I = 0; I < Q->FieldCount(); ++I)
      Linha << (Q->Field(I).isValid() ? Q->Field(I).toString() : QStringLiteral("NULL"));
    Resultado << Linha;
  }
  return Resultado;
}

class PercursoCompleto : public ::testing::Test {
protected:
  // Seeds the store database with the tax number and one user (code 7, MARIA, password Segredo),
  // then the updater with three packages: an old one, the released current one with the package
  // files, and a newer unreleased one.
  void SetUp() override {
    Fixtures::BancoLoja Loja;
    Loja.Cgc = Cnpj;
    Loja.Usuarios = {{7, QStringLiteral("MARIA"), QStringLiteral("Segredo")}};
    Fixtures::CriarBancoLoja(Papel, Banco, Loja);
    ArquivoArmazenado Antigo(QStringLiteral("Antigo.exe"), "antigo");
    ArquivoArmazenado NaoLiberado(QStringLiteral("NaoLiberado.exe"), "novo demais");
    // Newer than the current package but marked Liberado = "N"; its file NaoLiberado.exe must not
    // appear in the terminal folder.
    PacoteArmazenado Futuro(3, VersaoPacote + 1, {NaoLiberado});
    Futuro.Liberado = QStringLiteral("N");
    Fixtures::CriarAtualizador(Papel, {PacoteArmazenado(1, 2023010101, {Antigo}),
                                       PacoteArmazenado(2, VersaoPacote, Pacote.Arquivos()), Futuro});

    // The only network adapter of the fake; its hardware address is the one expected in
    // connection.conf and in the server's identification row.
    Platform::TNetAdapter Placa;
    Placa.Description = "eth0";
    Placa.HardwareAddress = {0x02, 0xfc, 0x00, 0x00, 0x00, 0xe2};
    Fake->Adapters = {Placa};
    Fake->Computer = Computador.toStdString();
    Fake->Addresses = {EnderecoLocal.toStdString()};
    Fake->RegisterLibraryResult = Platform::TResultadoRegistro::NaoIniciado; // no Wine on this computer
    // Both drives exist but their SistemaKAP folders do not, which is what makes the options step
    // ask to create the root folder.
    for (const QString &Disco : {DiscoA(), DiscoB()})
      ASSERT_TRUE(QDir().mkpath(Disco));
    Fake->Drives = {DiscoA().toStdString(), DiscoB().toStdString()};
    // The search looks at the test server's address only.
    Fake->SetArguments(("<FaixaIP>" + TestServers::Address(Papel) + "/32</FaixaIP>").toStdString());
    // The window is created only after the databases and the fake platform are filled in.
    J = std::make_unique<TJanelaTeste>();
  }
  // Destroys the window explicitly, before the fake platform guard goes out of scope.
  void TearDown() override { J.reset(); }

  QString DiscoA() const { return Fake.Root() + QStringLiteral("discos/a/"); }
  QString DiscoB() const { return Fake.Root() + QStringLiteral("discos/b/"); }
  // Disco already ends with "/", e.g. DiscoB() gives "<root>discos/b/SistemaKAP/SistemaKAP_ret/".
  static QString Terminal(const QString &Disco) {
    return Disco + QStringLiteral("SistemaKAP/SistemaKAP_ret/");
  }
  QString Desktop() const { return Fake.Root() + QStringLiteral("Desktop/"); }
  // Dereferences twice: the unique_ptr gives the test window, whose own operator* gives the main
  // view.
  TViewPrincipal &W() { return **J; }

  // Fails where a real user could not click (hidden or disabled control), naming its class. The
  // click lands at x = 6, mid-height, on the left edge where radio indicators sit. ASSERT here
  // only leaves the helper, so the tests check HasFatalFailure afterwards.
  void Clicar(QWidget *Controle) {
    ASSERT_TRUE(Controle->isVisible()) << Controle->metaObject()->className();
    ASSERT_TRUE(Controle->isEnabled()) << Controle->metaObject()->className();
    QTest::mouseClick(Controle, Qt::LeftButton, {}, QPoint(6, Controle->height() / 2));
    TJanelaTeste::ProcessarEventos();
  }
  void Proximo() { Clicar(W().ButtonProximo); }
  // Polls for the view for up to Limite ms and returns null on timeout, leaving the caller's
  // ASSERT_NE to report the failure.
  template <typename T> T *AguardarView() {
    if (!QTest::qWaitFor([this] { return J->View<T>() != nullptr; }, Limite))
      return nullptr;
    return J->View<T>();
  }

  // Initial step -> automatic search -> the store database picked from the list with
  // the keyboard -> Próximo. Ends on the user-type step.
  void BuscarEEscolherServidor() {
    auto *Inicial = J->View<TViewEtapaInicial>();
    ASSERT_NE(Inicial, nullptr);
    // Picks the automatic search on the initial step; Próximo then opens the search view.
    Clicar(Inicial->LabelAutomatico);
    Proximo();
    auto *Busca = J->View<TViewEtapaServidoresAutomatico>();
    ASSERT_NE(Busca, nullptr);
    EXPECT_EQ(W().LabelTitulo()->text(), QStringLiteral("Passo 1 de 6 - Selecione o servidor"));
    // Waits until the search page is gone and the search has finished, so the tile list is
    // complete before it is read.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !Busca->PaginaPesquisaAtiva() && !Busca->Pesquisando(); }, Limite));

    // Every store database of the server is a tile; ours is reached with the arrow keys.
    QList<QString> Bancos;
    // The FaixaIP argument in SetUp is a /32 range, so every server found must be at the test
    // server's address; the databases are collected in tile order.
    for (const TServidor &S : Busca->Servidores()) {
      EXPECT_EQ(S.IP, TestServers::Address(Papel));
      Bancos << S.Database;
    }
    const qsizetype Indice = Bancos.indexOf(Banco);
    ASSERT_GE(Indice, 0) << Bancos.join(QLatin1Char(' ')).toStdString();
    // Only the first tile frame is used; its rows are walked with Down, Indice times from the
    // first row. For example, an Indice of 2 takes two presses.
    auto *Frame = qobject_cast<TViewFrameServidores *>(Busca->ScrollServidores->Controls().value(0));
    ASSERT_NE(Frame, nullptr);
    Frame->setFocus();
    for (qsizetype I = 0; I < Indice; ++I)
      QTest::keyClick(Frame, Qt::Key_Down);
    // The selection made with the keyboard must resolve to the store database, branch 1, with the
    // tax number seeded in SetUp.
    const TServidor Escolhido = Busca->Servidor();
    EXPECT_EQ(Escolhido.Database, Banco);
    EXPECT_EQ(Escolhido.Tipo, TTipoServidor::tsLoja);
    EXPECT_EQ(Escolhido.Filial.ID, 1);
    EXPECT_EQ(Escolhido.Filial.CNPJ, Cnpj);
    Proximo();
    // On failure, the number of message boxes raised is printed, since a refused server shows up
    // as a message rather than a step change.
    ASSERT_NE(J->View<TViewEtapaSelTipoUsuario>(), nullptr) << J->Mensagens().Quantidade();
    EXPECT_EQ(W().Assistente().Sessao().Servidor(), Escolhido);
  }

  // User-type step: Tipo 0 (the store's user) or 1 (the maker's team) -> Próximo.
  TViewEtapaAutenticacao *EscolherTipoUsuario(int Tipo) {
    // Returns null when the wizard is not on the user-type step. It clicks only when the wanted
    // type differs from the current one, then returns the authentication view or null.
    auto *Sel = J->View<TViewEtapaSelTipoUsuario>();
    if (!Sel)
      return nullptr;
    if (Tipo != Sel->TipoUsuario())
      Clicar(Sel->GrupoTipoUsuario->button(Tipo));
    Proximo();
    return J->View<TViewEtapaAutenticacao>();
  }

  // Options step: the drive chosen in the combo with the keyboard; the root folder does
  // not exist yet, so the wizard asks to create it.
  void EscolherDisco(const QString &Disco) {
    // The view is awaited because the step before may still be changing when the helper starts.
    auto *Opcoes = AguardarView<TViewEtapaInfoAdicional>();
    ASSERT_NE(Opcoes, nullptr);
    EXPECT_EQ(W().LabelTitulo()->text(), QStringLiteral("Passo 4 de 6 - Informações adicionais"));
    // The drive selected on entry is a choice already, shown with its root.
    EXPECT_TRUE(W().ButtonProximo->isEnabled());
    // The root label is the combo's drive plus "SistemaKAP/"; Próximo is already enabled because
    // the drive shown on entry counts as a choice.
    EXPECT_EQ(Opcoes->LabelLocal->text(), Opcoes->ComboLocal->currentText() + QStringLiteral("SistemaKAP/"));
    Opcoes->ComboLocal->setFocus();
    // findText gives -1 for a drive not in the combo, which the assert rejects.
    const int Alvo = Opcoes->ComboLocal->findText(Disco);
    ASSERT_GE(Alvo, 0);
    // Up then down to the drive, so the user's choice is made even when it was already shown.
    QTest::keyClick(Opcoes->ComboLocal, Alvo == 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(Opcoes->ComboLocal, Alvo == 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(Opcoes->ComboLocal->currentText(), Disco);
    EXPECT_EQ(Opcoes->LabelLocal->text(), Disco + QStringLiteral("SistemaKAP/"));
    // The "yes" is queued before the click because the confirmation is raised while Próximo is
    // being handled.
    J->Mensagens().Responder({true});
    Proximo();
    // value(0) is the first confirmation since the message list was last cleared, which is why the
    // retry clears it before calling this helper again.
    EXPECT_EQ(J->Mensagens().Textos(TTipo::Confirm).value(0), MensagemCriarPasta);
    EXPECT_EQ(W().Assistente().Sessao().Local().Raiz(), Disco + QStringLiteral("SistemaKAP/"));
  }

  // Run step until the conclusion.
  TViewEtapaConclusao *Executar() {
    // Uses EXPECT because the helper returns a value; a missing run view still falls through to
    // the wait for the conclusion.
    auto *Execucao = J->View<TViewEtapaConfiguracao>();
    EXPECT_NE(Execucao, nullptr);
    EXPECT_EQ(W().LabelTitulo()->text(), QStringLiteral("Passo 5 de 6 - Criando e configurando o terminal"));
    // Null if the conclusion does not appear within Limite ms.
    return AguardarView<TViewEtapaConclusao>();
  }

  void VerificarPastaTerminal(const QString &Disco) {
    const QString Dir = Terminal(Disco);
    const QStringList Esperados = {"ORATOR10.TTF",  "ORATOR15.TTF",    "Relatorios",      "SistemaKap.exe",
                                   "Vemar.exe",     "VemarBalcao.exe", "conf_vemar.ini",  "connection.conf",
                                   "grFingerX.dll", "midas.dll",       "sistema_kap.ini", "version.upd"};
    // Hidden and system entries are listed too, and both lists are sorted case-insensitively, so
    // the comparison ignores order but not any extra or missing entry.
    QStringList Presentes =
        QDir(Dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    Presentes.sort(Qt::CaseInsensitive);
    QStringList Ordenados = Esperados;
    Ordenados.sort(Qt::CaseInsensitive);
    EXPECT_EQ(Presentes, Ordenados); // no temporary folder, no archive, nothing of other packages
    EXPECT_EQ(Conteudo(Dir + "Vemar.exe"), Pacote.Vemar);
    EXPECT_EQ(Conteudo(Dir + "VemarBalcao.exe"), Pacote.Balcao);
    EXPECT_EQ(Conteudo(Dir + "Relatorios/Caixa.rpt"), Pacote.Relatorio);
    EXPECT_EQ(Conteudo(Dir + "SistemaKap.exe"), Pacote.SistemaKap);
    EXPECT_EQ(Conteudo(Dir + "midas.dll"), Pacote.Midas);

    // The update date only has its digit shape checked (dd/dd/dddd dd:dd:dd), since it depends on
    // the clock.
    const TIniFile Versao(Dir + "version.upd");
    EXPECT_EQ(Versao.ReadString("Pacote", "Versao", QString()), QString::number(VersaoPacote));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(Versao.ReadString("Pacote", "Data Atualizacao", QString()))
                    .hasMatch());

    const TIniFile Conn(Dir + "connection.conf");
    // Reads one key of the [connection] section and hex-decodes it; a missing key yields an empty
    // string and fails the comparison.
    const auto Valor = [&Conn](const char *Chave) { return DeHex(Conn.ReadString("connection", Chave, "")); };
    EXPECT_EQ(Valor("DatabaseIP"), TestServers::Address(Papel));
    EXPECT_EQ(Valor("Databasename"), Banco);
    EXPECT_EQ(Valor("MacAdress"), Mac);
    EXPECT_EQ(Valor("CodFisica"), QStringLiteral("1"));
    EXPECT_EQ(Valor("Usuario"), QStringLiteral("root"));
    EXPECT_EQ(Valor("Senha"), TestServers::DefaultPassword());
    EXPECT_EQ(Valor("Name"), Computador);
    EXPECT_EQ(Valor("Cnpj"), Cnpj);

    const TIniFile Kap(Dir + "sistema_kap.ini");
    EXPECT_EQ(Kap.ReadString("ip", "local", ""), TestServers::Address(Papel));
    EXPECT_EQ(Kap.ReadString("ip", "database", ""), Banco);
    // The hash in sistema_kap.ini must equal the MD5 of connection.conf's bytes, the same value
    // expected in the identification row on the server.
    EXPECT_EQ(Kap.ReadString("ip", "hash", ""), Fixtures::Md5(Conteudo(Dir + "connection.conf")));
    // The password is stored encrypted with ChaveSenhas; decrypting it with mode "D" must give the
    // test server's password back.
    EXPECT_EQ(Crypt("D", Kap.ReadString("ip", "senha", ""), ChaveSenhas()), TestServers::DefaultPassword());
    EXPECT_EQ(Kap.ReadInteger("FilialMatriz", "CodFisica", 0), 1);

    // The file is split on CRLF and must give three pieces; only the first two are decrypted and
    // checked.
    const QStringList Venda = QString::fromLatin1(Conteudo(Dir + "conf_vemar.ini")).split("\r\n");
    ASSERT_EQ(Venda.size(), 3);
    EXPECT_EQ(Crypt("D", Venda[0], ChaveConfVenda()), QStringLiteral("[venda]"));
    EXPECT_EQ(Crypt("D", Venda[1], ChaveConfVenda()), QStringLiteral("caixa=1"));
  }

  void VerificarAtalhos(const QString &Disco) {
    // The fake's recorded calls are read under its lock, as are the registrations at the end of
    // the first test.
    std::lock_guard<std::mutex> Guard(Fake->Lock);
    QStringList Destinos, Alvos;
    for (const Platform::TDefinicaoAtalho &S : Fake->Shortcuts) {
      Destinos << QString::fromStdString(S.Destination);
      Alvos << QString::fromStdString(S.Target);
    }
    const QString D = Desktop(), T = Terminal(Disco);
    // Only the last four shortcuts are compared, so shortcuts left by an earlier pass of the same
    // test do not matter; the order is Balcão, Caixa, VemarNFe, SistemaKAP.
    EXPECT_EQ(Destinos.mid(Destinos.size() - 4),
              QStringList({D + "Balcão.lnk", D + "Caixa.lnk", D + "VemarNFe.lnk", D + "SistemaKAP.lnk"}));
    EXPECT_EQ(Alvos.mid(Alvos.size() - 4), QStringList({T + "VemarBalcao.exe", T + "Vemar.exe",
                                                        T + "VemarNFe.exe", T + "SistemaKap.exe"}));
    ASSERT_FALSE(Fake->InternetShortcuts.empty());
    // The newest internet shortcut must be on the desktop and point at the playlist URL from the
    // build settings.
    EXPECT_EQ(Fake->InternetShortcuts.back().Destination, (D + "Tolv Prela Kap - YouTube.URL").toStdString());
    EXPECT_EQ(Fake->InternetShortcuts.back().Url, KapBuildSettings::UrlYoutubePlaylist);
  }

  TPacote Pacote;
  // Declared before J, so the fake platform is installed before the window exists and outlives it.
  FakePlatformGuard Fake;
  std::unique_ptr<TJanelaTeste> J;
};

// A store user installs on drive B, checks the failure list, then installs again on drive A from
// the conclusion.
TEST_F(PercursoCompleto, UsuarioDaLojaInstalaOTerminalETentaDeNovo) {
  BuscarEEscolherServidor();
  // The helpers' ASSERTs only end the helper, so the test stops here on a fatal failure.
  if (HasFatalFailure())
    return;
  auto *Auth = EscolherTipoUsuario(0);
  ASSERT_NE(Auth, nullptr);
  EXPECT_EQ(W().LabelTitulo()->text(), QStringLiteral("Passo 3 de 6 - Usuário responsável pela instalação"));
  // The user is identified by code; Return is pressed as a user would, and keyClicks sends the
  // password straight to EditSenha.
  QTest::keyClicks(Auth->EditUsuario, QStringLiteral("7"));
  QTest::keyClick(Auth->EditUsuario, Qt::Key_Return);
  QTest::keyClicks(Auth->EditSenha, QStringLiteral("Segredo"));
  Proximo();
  // The session must hold the user read from the store database, code 7 with name MARIA.
  EXPECT_EQ(W().Assistente().Sessao().Usuario().ID, 7);
  EXPECT_EQ(W().Assistente().Sessao().Usuario().Nome, QStringLiteral("MARIA"));

  EscolherDisco(DiscoB());
  if (HasFatalFailure())
    return;
  TViewEtapaConclusao *Conclusao = Executar();
  ASSERT_NE(Conclusao, nullptr);

  // The conclusion: failures (the two registrations), what was installed and for whom.
  const Platform::TDestinoBiblioteca Destino =
      Platform::DestinoDaBiblioteca(Platform::TArquiteturaPE::X86, {Fake->SystemDir, Fake->SysWow64Dir});
  // Expected failures depend on the drive because grFingerX.dll is registered where it lies in the
  // terminal folder, while midas.dll is registered from its copy in SysWow64Dir; both report
  // NaoIniciado from the fake.
  const auto Falhas = [&](const QString &Disco) -> TErrosInstalacao {
    return {TFalhasInstalacao::GrFinger(TFalhaBiblioteca::De(TFalhaBiblioteca::TCausa::Registro,
                                                             Terminal(Disco) + "grFingerX.dll", Destino,
                                                             Platform::TResultadoRegistro::NaoIniciado)),
            TFalhasInstalacao::Midas(TFalhaBiblioteca::De(
                TFalhaBiblioteca::TCausa::Registro, QString::fromStdString(Fake->SysWow64Dir) + "midas.dll",
                Destino, Platform::TResultadoRegistro::NaoIniciado))};
  };
  EXPECT_EQ(W().Assistente().Erros(), Falhas(DiscoB()));
  EXPECT_EQ(W().LabelTitulo()->text(), QStringLiteral("Passo 6 de 6 - Conclusão"));
  EXPECT_TRUE(Conclusao->PanelFalha->isVisible());
  EXPECT_FALSE(Conclusao->PanelSucesso->isVisible());
  // All three terminal types are listed, matching the "S" in caixa, balcao and servidor of the
  // identification row.
  EXPECT_EQ(Conclusao->LabelTipoTerminal->text(),
            QStringLiteral("Terminal do tipo: Caixa, Balcão, Retaguarda"));
  EXPECT_EQ(Conclusao->LabelUsuarioResponsavel->text(),
            QStringLiteral("Usuário responsável pela instalação: 7 - MARIA"));
  // The conclusion shows the chosen server as one tile whose first row is titled with the database
  // name.
  auto *Tile = qobject_cast<TViewFrameServidores *>(Conclusao->ScrollServidor->Controls().value(0));
  ASSERT_NE(Tile, nullptr);
  EXPECT_EQ(Tile->Linhas().value(0).TITULO, Banco);
  EXPECT_TRUE(W().ButtonFechar->isEnabled());
  // Registration failures go to the failure list only; no error or warning box is raised.
  EXPECT_TRUE(J->Mensagens().Textos(TTipo::Error).isEmpty());
  EXPECT_TRUE(J->Mensagens().Textos(TTipo::Warning).isEmpty());

  // The terminal folder, the server's rows, the desktop and the system folders.
  VerificarPastaTerminal(DiscoB());
  // One identification row per terminal: MAC, branch 1, computer name, the three type flags, the
  // hash of connection.conf, and "1" for a filled identification date.
  EXPECT_EQ(Linhas("SELECT mac_address, filial_fisica, pc_name, caixa, balcao, servidor, hash_identificacao, "
                   "data_identificacao IS NOT NULL FROM identificacao_terminais"),
            QList<QStringList>({{Mac, "1", Computador, "S", "S", "S",
                                 Fixtures::Md5(Conteudo(Terminal(DiscoB()) + "connection.conf")), "1"}}));
  const QString SqlLog =
      QStringLiteral("SELECT filial_id, usuario_id, usuario_nome, usuario_tolv, computador, "
                     "tipo_instalacao, flags_instalacao, data_hora IS NOT NULL FROM "
                     "didizuruvi_vidaveve_log ORDER BY log_id");
  // One log row per run: branch 1, user 7 MARIA, "N" in usuario_tolv, the local address in
  // computador, installation type "L" with flags "BCR", and "1" for a filled timestamp.
  const QStringList LinhaLog = {"1", "7", "MARIA", "N", EnderecoLocal, "L", "BCR", "1"};
  EXPECT_EQ(Linhas(SqlLog), QList<QStringList>({LinhaLog}));
  VerificarAtalhos(DiscoB());
  {
    std::lock_guard<std::mutex> Guard(Fake->Lock);
    // The 32-bit libraries where the 32-bit programs look, with the 32-bit regsvr32.
    const std::string Sistema = Fake->SysWow64Dir + "midas.dll";
    // Exactly two registrations, in order: grFingerX.dll in the terminal folder, then midas.dll in
    // SysWow64Dir, both with the 32-bit tool.
    ASSERT_EQ(Fake->RegisteredLibraries.size(), 2u);
    EXPECT_EQ(Fake->RegisteredLibraries[0].Library, (Terminal(DiscoB()) + "grFingerX.dll").toStdString());
    EXPECT_EQ(Fake->RegisteredLibraries[1].Library, Sistema);
    for (const FakePlatform::RegisterCall &C : Fake->RegisteredLibraries)
      EXPECT_EQ(C.Regsvr32, Fake->SysWow64Dir + "regsvr32.exe");
    // midas.dll must have been copied into SysWow64Dir byte for byte.
    EXPECT_EQ(Conteudo(QString::fromStdString(Sistema)), Pacote.Midas);
    // Both fonts are added from the fonts folder, in package order.
    EXPECT_EQ(Fake->AddedFonts,
              std::vector<std::string>({Fake->FontsDir + "ORATOR10.TTF", Fake->FontsDir + "ORATOR15.TTF"}));
  }

  // The failure list and back.
  Clicar(Conclusao->LabelDetalhes);
  // Every row of the failure list must have a non-empty description, and the titles must follow
  // the order of the wizard's error list.
  auto *Lista = AguardarView<TViewErrosInstalacao>();
  ASSERT_NE(Lista, nullptr);
  QStringList Titulos;
  for (int I = 0; I < Lista->Modelo->rowCount(); ++I) {
    Titulos << Lista->Modelo->index(I).data(Qt::DisplayRole).toString();
    EXPECT_TRUE(Lista->Modelo->index(I).data(TModeloErros::PapelDescricao).toString().size() > 0);
  }
  EXPECT_EQ(Titulos, QStringList({Falhas(DiscoB())[0].Titulo, Falhas(DiscoB())[1].Titulo}));
  // Button1 leaves the failure list and brings the conclusion back.
  Clicar(Lista->Button1);
  Conclusao = AguardarView<TViewEtapaConclusao>();
  ASSERT_NE(Conclusao, nullptr);

  // Trying again: through the options step (the last drive shown), this time on the other drive.
  Clicar(Conclusao->ButtonInstalarNovamente);
  auto *Opcoes = AguardarView<TViewEtapaInfoAdicional>();
  ASSERT_NE(Opcoes, nullptr);
  // The options step reopens with the drive used in the first run.
  EXPECT_EQ(Opcoes->ComboLocal->currentText(), DiscoB());
  // Cleared so that EscolherDisco's check of the first confirmation sees the new question.
  J->Mensagens().Limpar();
  EscolherDisco(DiscoA());
  if (HasFatalFailure())
    return;
  Conclusao = Executar();
  ASSERT_NE(Conclusao, nullptr);
  EXPECT_EQ(W().Assistente().Erros(), Falhas(DiscoA()));
  VerificarPastaTerminal(DiscoA());
  // Still one identification row for the same MAC, now with the hash of drive A's connection.conf,
  // so the row is updated rather than added.
  EXPECT_EQ(Linhas("SELECT mac_address, hash_identificacao FROM identificacao_terminais"),
            QList<QStringList>({{Mac, Fixtures::Md5(Conteudo(Terminal(DiscoA()) + "connection.conf"))}}));
  // Each run adds a log row; both are identical because the user, branch and computer are the
  // same.
  EXPECT_EQ(Linhas(SqlLog), QList<QStringList>({LinhaLog, LinhaLog}));
  // The last four shortcuts now point at drive A.
  VerificarAtalhos(DiscoA());
}

// The maker's team skips the user code and types the password of the day.
TEST_F(PercursoCompleto, TimeDoFabricanteEntraComASenhaDoDia) {
  BuscarEEscolherServidor();
  if (HasFatalFailure())
    return;
  auto *Auth = EscolherTipoUsuario(1);
  ASSERT_NE(Auth, nullptr);
  EXPECT_EQ(W().LabelTitulo()->text(), QStringLiteral("Passo 3 de 6 - Senha do dia para a instalação"));
  EXPECT_FALSE(Auth->EditUsuario->isVisible());

  // The support team reads the password of the day for the store's tax number and the
  // server's date (kapsuporte senha-do-dia uses the same generator).
  TConnectionPtr Admin = TestServers::Admin(Papel);
  // The date comes from the server's CURRENT_DATE, not the test machine's clock, because the
  // password depends on it.
  const QDate Hoje = TDatabase::GetValue(*Admin, QStringLiteral("SELECT CURRENT_DATE")).toDate();
  ASSERT_TRUE(Hoje.isValid());
  QTest::keyClicks(Auth->EditSenha, TLoginConfigSistemaHelper::GerarSenhaDigitada(Cnpj, Hoje));
  QTest::keyClick(Auth->EditSenha, Qt::Key_Return);
  // Return in the password field moves focus to Próximo.
  EXPECT_TRUE(W().ButtonProximo->hasFocus());
  Proximo();
  EXPECT_TRUE(J->Mensagens().Textos(TTipo::Info).isEmpty());
  // No user is recorded in the session for this kind of login; it stays a default TUsuario.
  EXPECT_EQ(W().Assistente().Sessao().Usuario(), TUsuario());

  EscolherDisco(DiscoA());
  if (HasFatalFailure())
    return;
  TViewEtapaConclusao *Conclusao = Executar();
  ASSERT_NE(Conclusao, nullptr);
  EXPECT_EQ(Conclusao->LabelUsuarioResponsavel->text(),
            QStringLiteral("Usuário responsável pela instalação: Time Tolv Kap (senha do dia)"));
  // The log row of this login has user 0, an empty name and "N" in usuario_tolv.
  EXPECT_EQ(Linhas("SELECT usuario_id, usuario_nome, usuario_tolv FROM didizuruvi_vidaveve_log"),
            QList<QStringList>({{"0", "", "N"}}));
}

} // namespace
