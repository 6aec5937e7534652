// The failure entries of the libraries keep the title, the first sentence and the advice
// every installation has always shown, and say the real cause between them: the file, the system folder and
// the regsvr32 used. The 32-bit entries tell a Wine without its 32-bit part from a
// probe that gave no answer, and a program stopped at its time limit is named with
// that limit.
#include "Engine/FalhasInstalacao.h"
#include "Helper/Constantes.h"

#include <gtest/gtest.h>

namespace {

using C = TFalhaBiblioteca::TCausa;
using R = Platform::TResultadoRegistro;
using F = Platform::TFimDoPrograma;

// The advice sentence that each library failure entry must end with. The 32-bit entries in the
// next test are checked to lack its "permissões necessárias" part.
const QString Permissoes = QStringLiteral(
    "Verifique se o usuário possui as permissões necessárias ou consulte o artigo no link abaixo.");

// A 32-bit (X86) destination given two system folders. The checks below expect the entries built
// from it to name the second folder, syswow64, and the regsvr32.exe found there.
Platform::TDestinoBiblioteca Syswow64() {
  return Platform::DestinoDaBiblioteca(
      Platform::TArquiteturaPE::X86,
      {"/home/maria/.wine/drive_c/windows/system32/", "/home/maria/.wine/drive_c/windows/syswow64/"});
}

// End of a regsvr32.exe run with a 90 000 ms limit, which the "timed out" row expects to read as
// "1 min 30 s". Valor defaults to 0 for ends that carry no code.
F Regsvr32(F::TComo Como, int Valor = 0) { return F::De(Como, Valor, "regsvr32.exe", 90 * 1000); }

// One row: a label for SCOPED_TRACE, the failure to describe, and the fragment of its cause that
// must appear somewhere in the description.
struct Caso {
  const char *Nome;
  TFalhaBiblioteca Falha;
  QString Trecho; // the cause, in the description
};

// Each case names its cause differently, yet all must share the same frame: the title, the fixed
// first sentence and the closing advice, with the cause and the file between them.
TEST(FalhasBiblioteca, EachEntryKeepsItsTextAndSaysTheCauseAfterIt) {
  const QString Midas = QStringLiteral("/opt/SistemaKAP_ret/midas.dll");
  const QString NaPasta = QStringLiteral("/home/maria/.wine/drive_c/windows/syswow64/midas.dll");
  Platform::TDestinoBiblioteca Texto;
  // Marked as another architecture with no folders given, for the row where no system folder
  // exists for it.
  Platform::TDestinoBiblioteca Arm;
  Arm.Arquitetura = Platform::TArquiteturaPE::Outra;
  TFalhaBiblioteca Inesperada = TFalhaBiblioteca::De(C::Inesperada, QString());
  // The message holds a CRLF, yet the row expects "Motivo: disco cheio", so the line break must
  // reach the description as a single space.
  Inesperada.Mensagem = QStringLiteral("disco\r\ncheio");
  const Caso Casos[] = {
      {"missing", TFalhaBiblioteca::De(C::NaoEncontrada, Midas),
       "não foi encontrado, e nenhuma pasta de sistema tem uma cópia dele"},
      {"not a PE file", TFalhaBiblioteca::De(C::NaoEBiblioteca, Midas, Texto), "não tem cabeçalho PE"},
      {"no folder for its architecture", TFalhaBiblioteca::De(C::SemPastaDeSistema, Midas, Arm),
       "é uma biblioteca de outra arquitetura, e este sistema não tem pasta de sistema"},
      {"copy refused", TFalhaBiblioteca::De(C::CopiaFalhou, Midas, Syswow64()),
       "(biblioteca de 32 bits) para a pasta de sistema \"/home/maria/.wine/drive_c/windows/syswow64/\""},
      {"32-bit regsvr32 missing", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), R::NaoIniciado),
       "falhou: o registrador não pôde ser iniciado."},
      {"not run as the desktop user",
       TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), Regsvr32(F::TComo::SemUsuario, 1)),
       "falhou: o registrador não pôde ser executado com os direitos do usuário da área de trabalho."},
      {"not loaded", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), R::NaoCarregou),
       "não conseguiu carregar a biblioteca"},
      {"no entry point", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), R::SemPontoDeEntrada),
       "não tem a função de registro (DllRegisterServer)"},
      {"timed out", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), Regsvr32(F::TComo::SemResposta)),
       "falhou: o registrador não respondeu em 1 min 30 s e foi interrompido."},
      {"killed", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), Regsvr32(F::TComo::Interrompido, 9)),
       "falhou: o registrador foi encerrado antes de responder."},
      {"DllRegisterServer failed", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), R::RegistroFalhou),
       "a função de registro da biblioteca (DllRegisterServer) falhou"},
      {"anything else", Inesperada, "Motivo: disco cheio"},
  };
  // Every row is checked against both entries, Midas and GrFinger, which must differ only in the
  // DLL name and in the link.
  for (const Caso &K : Casos) {
    SCOPED_TRACE(K.Nome);
    for (const auto &[Entrada, Dll] :
         {std::pair{TFalhasInstalacao::Midas(K.Falha), QStringLiteral("midas.dll")},
          std::pair{TFalhasInstalacao::GrFinger(K.Falha), QStringLiteral("grFinger.dll")}}) {
      // The full description is streamed after each failed check, so a mismatch shows the whole
      // text.
      const std::string D = Entrada.Descricao.toStdString();
      EXPECT_EQ(Entrada.Titulo, "Erro ao registrar a DLL " + Dll);
      // The frame is checked piece by piece: the fixed first sentence ending in ". ", the cause
      // fragment anywhere, and the advice last, after a space.
      EXPECT_TRUE(Entrada.Descricao.startsWith("Ocorreu uma falha ao registrar a DLL " + Dll + ". ")) << D;
      EXPECT_TRUE(Entrada.Descricao.endsWith(" " + Permissoes)) << D;
      EXPECT_TRUE(Entrada.Descricao.contains(K.Trecho)) << D;
      EXPECT_TRUE(Entrada.Descricao.contains(K.Falha.Arquivo)) << D;
      // Only rows with a system folder: the folder and "32 bits" must be named, and so must
      // syswow64's regsvr32.exe, except when the copy failed and nothing was registered.
      if (!K.Falha.Destino.Pasta.empty()) {
        EXPECT_TRUE(Entrada.Descricao.contains(QStringLiteral("/home/maria/.wine/drive_c/windows/syswow64/")))
            << D;
        EXPECT_TRUE(Entrada.Descricao.contains(QStringLiteral("syswow64/regsvr32.exe")) ||
                    K.Falha.Causa == C::CopiaFalhou)
            << D;
        EXPECT_TRUE(Entrada.Descricao.contains(QStringLiteral("32 bits"))) << D;
      }
      EXPECT_FALSE(Entrada.LinkArtigo.isEmpty());
    }
  }
  // The links are compared on the first row only; each entry takes the constant for its own
  // library.
  EXPECT_EQ(TFalhasInstalacao::GrFinger(Casos[0].Falha).LinkArtigo, TConstantesKapClass::GetUrlGrFinger());
  EXPECT_EQ(TFalhasInstalacao::Midas(Casos[0].Falha).LinkArtigo, TConstantesKapClass::GetUrlMidas());
}

// What the system lacks, with the commands that complete it, only when the probe ran and
// could not start a 32-bit program; each other end of the probe in its own words, with
// no command. Before the shortcut step has run, no entry claims the shortcuts.
TEST(FalhasBiblioteca, TheThirtyTwoBitEntriesSayOnlyWhatHappened) {
  using E = Platform::TExecucao32Bits;
  // Probe end with a 60 000 ms limit, expected in the text as "1 min".
  const auto Sonda = [](F::TComo Como, int Valor = 0) {
    return F::De(Como, Valor, "kap-sonda32.exe", 60 * 1000);
  };
  struct CasoSonda {
    const char *Nome;
    E Execucao;
    F Fim;
    QString Titulo, Trecho;
    // Whether the description must contain apt-get commands, checked as an exact match against the
    // text.
    bool ComComandos;
  };
  // Three rows share SondaSemResposta and differ only in how the probe ended. SemResposta gives
  // the "não respondeu" title, while SemUsuario and Interrompido give "Não foi possível
  // verificar". The SemWine and WindowsSem32Bits rows pass an empty end {}.
  const CasoSonda Casos[] = {
      {"Wine without its 32-bit part", E::WineSem32Bits, Sonda(F::TComo::Terminou, 0),
       "O Wine deste computador não executa programas de 32 bits", "\"apt-get install wine32\"", true},
      {"no Wine",
       E::SemWine,
       {},
       "O Wine não está instalado neste computador",
       "\"apt-get install wine wine32\"",
       true},
      {"a Windows without WoW64",
       E::WindowsSem32Bits,
       {},
       "Este Windows não executa programas de 32 bits",
       "WoW64",
       false},
      {"the probe did not answer", E::SondaSemResposta, Sonda(F::TComo::SemResposta),
       "O Wine deste computador não respondeu",
       "O programa \"kap-sonda32.exe\", que verifica se o Wine deste computador executa programas de 32 "
       "bits, "
       "não respondeu em 1 min e foi interrompido, com os demais programas do Wine deste usuário;",
       false},
      {"the probe could not become the user", E::SondaSemResposta, Sonda(F::TComo::SemUsuario, 1),
       "Não foi possível verificar o Wine deste computador",
       "não pôde ser executado com os direitos do usuário da área de trabalho;", false},
      {"the probe was killed", E::SondaSemResposta, Sonda(F::TComo::Interrompido, 9),
       "Não foi possível verificar o Wine deste computador", "foi encerrado antes de responder;", false},
  };
  for (const CasoSonda &K : Casos) {
    SCOPED_TRACE(K.Nome);
    // The title and text depend on both the kind of failure and the probe's end, as the three
    // SondaSemResposta rows show.
    const TerroInstalacao Entrada = TFalhasInstalacao::SemExecucao32Bits(K.Execucao, K.Fim);
    const std::string D = Entrada.Descricao.toStdString();
    EXPECT_EQ(Entrada.Titulo, K.Titulo);
    EXPECT_TRUE(Entrada.Descricao.contains(K.Trecho)) << D;
    EXPECT_EQ(Entrada.Descricao.contains(QStringLiteral("apt-get")), K.ComComandos) << D;
    // Every 32-bit entry says the DLLs were not registered, but says nothing of shortcuts or of
    // what was installed, and gives no permissions advice.
    EXPECT_TRUE(Entrada.Descricao.contains(QStringLiteral("as DLLs do terminal não foram registradas"))) << D;
    EXPECT_FALSE(Entrada.Descricao.contains(QStringLiteral("atalhos"))) << D;
    EXPECT_FALSE(Entrada.Descricao.contains(QStringLiteral("foram instalados"))) << D;
    EXPECT_FALSE(Entrada.Descricao.contains(QStringLiteral("permissões necessárias"))) << D;
  }
  // Called without an end, so Fim has a default here; all three commands must still be listed, in
  // order-independent checks.
  for (const char *Comando :
       {"\"dpkg --add-architecture i386\"", "\"apt-get update\"", "\"apt-get install wine32\""})
    EXPECT_TRUE(
        TFalhasInstalacao::SemExecucao32Bits(E::WineSem32Bits).Descricao.contains(QString::fromUtf8(Comando)))
        << Comando;
}

// A program that did not answer in time is named, with the time it was given.
TEST(FalhasBiblioteca, AProgramStoppedAtItsLimitIsNamedWithTheTime) {
  // The limit is formatted from milliseconds: 5*60*1000 shows as "5 min", 90 000 as "1 min 30 s"
  // and 30 000 as "30 s", so zero parts are left out.
  const TerroInstalacao Wine =
      TFalhasInstalacao::PrepararWine(F::De(F::TComo::SemResposta, 0, "wineboot", 5 * 60 * 1000));
  EXPECT_EQ(Wine.Titulo, QStringLiteral("O Wine deste usuário não respondeu"));
  EXPECT_TRUE(Wine.Descricao.startsWith(QStringLiteral(
      "O programa \"wineboot\", que prepara a pasta do Wine deste usuário, não respondeu em 5 min "
      "e foi interrompido, com os demais programas do Wine deste usuário; por isso as DLLs do "
      "terminal não foram registradas")))
      << Wine.Descricao.toStdString();
  // The shortcut is still made; only its icon falls back to a generic one, and the sentence ends
  // with the timeout.
  const TerroInstalacao Icone = TFalhasInstalacao::IconeDoAtalho(
      QStringLiteral("Caixa"), F::De(F::TComo::SemResposta, 0, "wrestool", 30000));
  EXPECT_EQ(
      Icone.Descricao,
      QStringLiteral("O atalho \"Caixa\" foi criado com um ícone genérico: o programa \"wrestool\", que "
                     "extrai o ícone do programa, não respondeu em 30 s e foi interrompido."));
  // 10 000 ms must read "10 s"; only the end of the text is fixed here.
  const TerroInstalacao Confianca = TFalhasInstalacao::ConfiancaDoAtalho(
      QStringLiteral("Caixa"), F::De(F::TComo::SemResposta, 0, "gio", 10000));
  EXPECT_TRUE(Confianca.Descricao.endsWith(QStringLiteral(
      "o programa \"gio\", que o marca como confiável, não respondeu em 10 s e foi interrompido.")))
      << Confianca.Descricao.toStdString();
}

} // namespace
