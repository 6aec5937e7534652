// The failure entries of the libraries say the real cause, name the file, the system
// folder and the regsvr32 used, and name the user's permissions only where they can be
// the reason: never for an architecture or a Wine problem.
#include "Engine/FalhasInstalacao.h"

#include <gtest/gtest.h>

namespace {

using C = TFalhaBiblioteca::TCausa;
using R = Platform::TResultadoRegistro;

const QString Permissoes = QStringLiteral("permissões necessárias");

Platform::TDestinoBiblioteca Syswow64() {
  return Platform::DestinoDaBiblioteca(
      Platform::TArquiteturaPE::X86,
      {"/home/maria/.wine/drive_c/windows/system32/", "/home/maria/.wine/drive_c/windows/syswow64/"});
}

struct Caso {
  const char *Nome;
  TFalhaBiblioteca Falha;
  QString Trecho; // the cause, in the description
  bool ComPermissoes;
};

TEST(FalhasBiblioteca, EachCauseIsSaidWithItsFolderAndRegistrar) {
  const QString Midas = QStringLiteral("/opt/SistemaKAP_ret/midas.dll");
  const QString NaPasta = QStringLiteral("/home/maria/.wine/drive_c/windows/syswow64/midas.dll");
  Platform::TDestinoBiblioteca Texto;
  Platform::TDestinoBiblioteca Arm;
  Arm.Arquitetura = Platform::TArquiteturaPE::Outra;
  const Caso Casos[] = {
      {"missing", TFalhaBiblioteca::De(C::NaoEncontrada, Midas), "não foi encontrado", false},
      {"not a PE file", TFalhaBiblioteca::De(C::NaoEBiblioteca, Midas, Texto), "não tem cabeçalho PE", false},
      {"no folder for its architecture", TFalhaBiblioteca::De(C::SemPastaDeSistema, Midas, Arm),
       "é uma biblioteca de outra arquitetura, e este sistema não tem pasta de sistema", false},
      {"copy refused", TFalhaBiblioteca::De(C::CopiaFalhou, Midas, Syswow64()),
       "para a pasta de sistema \"/home/maria/.wine/drive_c/windows/syswow64/\"", true},
      {"32-bit regsvr32 missing", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), R::NaoIniciado),
       "o registrador não pôde ser iniciado", false},
      {"not loaded", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), R::NaoCarregou),
       "não conseguiu carregar a biblioteca", false},
      {"no entry point", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), R::SemPontoDeEntrada),
       "não tem a função de registro (DllRegisterServer)", false},
      {"timed out", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), R::TempoEsgotado),
       "não respondeu a tempo", false},
      {"DllRegisterServer failed", TFalhaBiblioteca::De(C::Registro, NaPasta, Syswow64(), R::RegistroFalhou),
       "a função de registro da biblioteca (DllRegisterServer) falhou", true},
  };
  for (const Caso &K : Casos) {
    SCOPED_TRACE(K.Nome);
    const TerroInstalacao E = TFalhasInstalacao::Midas(K.Falha);
    EXPECT_EQ(E.Titulo, QStringLiteral("Erro ao registrar a DLL midas.dll"));
    EXPECT_TRUE(E.Descricao.startsWith(QStringLiteral("Ocorreu uma falha ao registrar a DLL midas.dll. ")))
        << E.Descricao.toStdString();
    EXPECT_TRUE(E.Descricao.contains(K.Trecho)) << E.Descricao.toStdString();
    EXPECT_EQ(E.Descricao.contains(Permissoes), K.ComPermissoes) << E.Descricao.toStdString();
    EXPECT_TRUE(E.Descricao.contains(K.Falha.Arquivo)) << E.Descricao.toStdString();
    if (!K.Falha.Destino.Pasta.empty()) {
      EXPECT_TRUE(E.Descricao.contains(QStringLiteral("/home/maria/.wine/drive_c/windows/syswow64/")))
          << E.Descricao.toStdString();
      EXPECT_TRUE(E.Descricao.contains(QStringLiteral("syswow64/regsvr32.exe")) ||
                  K.Falha.Causa == C::CopiaFalhou)
          << E.Descricao.toStdString();
      EXPECT_TRUE(E.Descricao.contains(QStringLiteral("32 bits"))) << E.Descricao.toStdString();
    }
    EXPECT_FALSE(E.LinkArtigo.isEmpty());
  }
}

// The fingerprint library keeps the name its entry has always had and names its file.
TEST(FalhasBiblioteca, TheFingerprintLibraryNamesItsFile) {
  const TerroInstalacao E = TFalhasInstalacao::GrFinger(TFalhaBiblioteca::De(
      C::Registro, QStringLiteral("/opt/SistemaKAP_ret/grFingerX.dll"), Syswow64(), R::NaoCarregou));
  EXPECT_EQ(E.Titulo, QStringLiteral("Erro ao registrar a DLL grFinger.dll (grFingerX.dll)"));
  EXPECT_TRUE(E.Descricao.startsWith(
      QStringLiteral("Ocorreu uma falha ao registrar a DLL grFinger.dll (arquivo grFingerX.dll). ")))
      << E.Descricao.toStdString();
  EXPECT_TRUE(E.Descricao.contains(QStringLiteral("\"/opt/SistemaKAP_ret/grFingerX.dll\"")));
}

// What the system lacks, with the commands that complete it; never the permissions.
TEST(FalhasBiblioteca, AWineWithout32BitsSaysHowToCompleteIt) {
  using E = Platform::TExecucao32Bits;
  const TerroInstalacao Wine = TFalhasInstalacao::SemExecucao32Bits(E::WineSem32Bits);
  EXPECT_EQ(Wine.Titulo, QStringLiteral("O Wine deste computador não executa programas de 32 bits"));
  for (const char *Comando :
       {"\"dpkg --add-architecture i386\"", "\"apt-get update\"", "\"apt-get install wine32\""})
    EXPECT_TRUE(Wine.Descricao.contains(QString::fromUtf8(Comando))) << Comando;
  EXPECT_TRUE(Wine.Descricao.contains(QStringLiteral("foram instalados")));
  EXPECT_TRUE(TFalhasInstalacao::SemExecucao32Bits(E::SemWine)
                  .Descricao.contains(QStringLiteral("\"apt-get install wine wine32\"")));
  EXPECT_TRUE(
      TFalhasInstalacao::SemExecucao32Bits(E::WindowsSem32Bits).Descricao.contains(QStringLiteral("WoW64")));
  for (const E Execucao : {E::WineSem32Bits, E::SemWine, E::WindowsSem32Bits})
    EXPECT_FALSE(TFalhasInstalacao::SemExecucao32Bits(Execucao).Descricao.contains(Permissoes));
}

} // namespace
