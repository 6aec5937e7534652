// The platform's decisions on Windows libraries, as tables: the PE header read, the
// folder and regsvr32 of each architecture on 32- and 64-bit systems and Wine prefixes,
// regsvr32's answers, and whether a Windows runs 32-bit programs. These cover the
// systems this machine cannot be (a 32-bit Windows, a Windows without WoW64, a Wine
// with its 32-bit part): what runs here is run for real in tests/wine and under Wine.
#include "BibliotecasDoSistema.h"
#include "support/BibliotecasPE.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Platform::TArquiteturaPE;

namespace {

// A minimal header: "MZ", the PE header's offset at 0x3C, "PE\0\0" and the machine.
std::string Cabecalho(std::uint32_t Posicao, std::uint16_t Maquina, std::size_t Tamanho = 0x200) {
  std::string Bytes(Tamanho, '\0');
  Bytes[0] = 'M';
  Bytes[1] = 'Z';
  for (int I = 0; I < 4; ++I)
    Bytes[0x3C + I] = char((Posicao >> (8 * I)) & 0xFF);
  if (Posicao + 6 <= Tamanho) {
    Bytes.replace(Posicao, 4, std::string("PE\0\0", 4));
    Bytes[Posicao + 4] = char(Maquina & 0xFF);
    Bytes[Posicao + 5] = char(Maquina >> 8);
  }
  return Bytes;
}

struct CasoCabecalho {
  const char *Nome;
  std::string Bytes;
  TArquiteturaPE Esperada;
};

TEST(BibliotecasDoSistema, TheMachineTypeOfThePeHeader) {
  std::string SemAssinatura = Cabecalho(0x80, 0x14c);
  SemAssinatura[0x80] = 'X';
  const CasoCabecalho Casos[] = {
      {"i386", Cabecalho(0x80, 0x14c), TArquiteturaPE::X86},
      {"amd64", Cabecalho(0x80, 0x8664), TArquiteturaPE::X64},
      {"arm64", Cabecalho(0x80, 0xaa64), TArquiteturaPE::Outra},
      {"header far in the file", Cabecalho(0xF00, 0x14c, 0x1000), TArquiteturaPE::X86},
      {"header beyond what was read", Cabecalho(0x400, 0x14c, 0x200), TArquiteturaPE::NaoPE},
      {"header offset inside the DOS header", Cabecalho(0x10, 0x14c), TArquiteturaPE::NaoPE},
      {"cut before the machine type", Cabecalho(0x80, 0x14c).substr(0, 0x85), TArquiteturaPE::NaoPE},
      {"no PE signature", SemAssinatura, TArquiteturaPE::NaoPE},
      {"text", "Arquivo de demonstração: midas.dll\r\n", TArquiteturaPE::NaoPE},
      {"empty", "", TArquiteturaPE::NaoPE},
      {"MZ alone", "MZ", TArquiteturaPE::NaoPE},
  };
  for (const CasoCabecalho &C : Casos)
    EXPECT_EQ(Platform::ArquiteturaPE(C.Bytes), C.Esperada) << C.Nome;
}

// The libraries the build makes with the two mingw-w64 compilers.
TEST(BibliotecasDoSistema, TheBuiltLibrariesAreOfTheirArchitecture) {
  for (const auto &[Nome, Esperada] :
       {std::pair{"x86", TArquiteturaPE::X86}, std::pair{"x64", TArquiteturaPE::X64}}) {
    const QByteArray Bytes = BibliotecasPE::Registravel(Nome);
    ASSERT_NE(Bytes, "<ausente>") << BibliotecasPE::Caminho(Nome).toStdString();
    EXPECT_EQ(Platform::ArquiteturaPE(std::string_view(Bytes.constData(), std::size_t(Bytes.size()))
                                          .substr(0, Platform::BytesCabecalhoPE)),
              Esperada)
        << Nome;
  }
}

struct CasoDestino {
  const char *Nome;
  TArquiteturaPE Arquitetura;
  Platform::TPastasDeSistema Pastas;
  std::string Pasta; // "" when the library has no place on that system
};

TEST(BibliotecasDoSistema, EachLibraryGoesWhereProgramsOfItsArchitectureLook) {
  const Platform::TPastasDeSistema Windows64{"C:\\Windows\\system32\\", "C:\\Windows\\SysWOW64\\"};
  const Platform::TPastasDeSistema Windows32{"C:\\Windows\\system32\\", ""};
  const CasoDestino Casos[] = {
      {"32-bit library, 64-bit Windows", TArquiteturaPE::X86, Windows64, "C:\\Windows\\SysWOW64\\"},
      {"64-bit library, 64-bit Windows", TArquiteturaPE::X64, Windows64, "C:\\Windows\\system32\\"},
      {"32-bit library, 32-bit Windows", TArquiteturaPE::X86, Windows32, "C:\\Windows\\system32\\"},
      {"64-bit library, 32-bit Windows", TArquiteturaPE::X64, Windows32, ""},
      {"ARM library", TArquiteturaPE::Outra, Windows64, ""},
      {"not a library", TArquiteturaPE::NaoPE, Windows64, ""},
  };
  for (const CasoDestino &C : Casos) {
    const Platform::TDestinoBiblioteca D = Platform::DestinoDaBiblioteca(C.Arquitetura, C.Pastas);
    EXPECT_EQ(D.Arquitetura, C.Arquitetura) << C.Nome;
    EXPECT_EQ(D.Pasta, C.Pasta) << C.Nome;
    EXPECT_EQ(D.Regsvr32, C.Pasta.empty() ? std::string() : C.Pasta + "regsvr32.exe") << C.Nome;
  }
}

// What Wine writes at the start of system.reg (Wine 8, a 64-bit prefix), and the rest.
const std::string RegistroWin64 =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
    "[Software\\\\Classes] 1797224220\n#time=1dd8b878de10c74\n";

TEST(BibliotecasDoSistema, TheArchitectureAWineRegistryDeclares) {
  using A = Platform::TArquiteturaPrefixo;
  const std::pair<std::string, A> Casos[] = {
      {RegistroWin64, A::Win64},
      {"WINE REGISTRY Version 2\r\n;; All keys relative to \\\\Machine\r\n\r\n#arch=win32\r\n", A::Win32},
      // Older Wines wrote no such line.
      {"WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n[Software] 1\n", A::NaoDeclarada},
      // A value below the first key that looks like the line is a value.
      {"WINE REGISTRY Version 2\n\n[Software\\\\Kap] 1\n#arch=win32\n", A::NaoDeclarada},
      {"#arch=win128\n", A::NaoDeclarada},
      {"", A::NaoDeclarada},
  };
  for (const auto &[Texto, Esperada] : Casos)
    EXPECT_EQ(Platform::ArquiteturaDoRegistroWine(Texto), Esperada) << Texto;
}

TEST(BibliotecasDoSistema, TheFoldersOfAWinePrefix) {
  using A = Platform::TArquiteturaPrefixo;
  struct Caso {
    const char *Nome;
    A Arquitetura;
    bool TemSystem32, TemSyswow64;
    std::string Sistema32;
  };
  const std::string P = "/home/maria/.wine/";
  const std::string Syswow64 = P + "drive_c/windows/syswow64/";
  const Caso Casos[] = {
      {"64-bit prefix", A::Win64, true, true, Syswow64},
      // Debian's 64-bit Wine without its 32-bit part: the registry decides, and the
      // 32-bit libraries still go where 32-bit programs will look.
      {"64-bit prefix without syswow64", A::Win64, true, false, Syswow64},
      {"32-bit prefix (WINEARCH=win32)", A::Win32, true, false, ""},
      {"32-bit prefix with a syswow64 someone made", A::Win32, true, true, ""},
      {"old registry, with syswow64", A::NaoDeclarada, true, true, Syswow64},
      {"old registry, without syswow64", A::NaoDeclarada, true, false, ""},
      {"just made, registry not written yet, with syswow64", A::SemRegistro, true, true, Syswow64},
      {"just made 32-bit, registry not written yet", A::SemRegistro, true, false, ""},
      {"not made yet: Debian's Wine makes a 64-bit one", A::SemRegistro, false, false, Syswow64},
  };
  for (const Caso &C : Casos) {
    const Platform::TPastasDeSistema Pastas =
        Platform::PastasDoPrefixoWine(P, C.Arquitetura, C.TemSystem32, C.TemSyswow64);
    EXPECT_EQ(Pastas.Sistema, P + "drive_c/windows/system32/") << C.Nome;
    EXPECT_EQ(Pastas.Sistema32, C.Sistema32) << C.Nome;
  }
}

// A package without midas.dll: the copy a system folder already holds is registered
// there, by the regsvr32 of its architecture, when it lies where its architecture goes.
TEST(BibliotecasDoSistema, ACopyAlreadyInASystemFolder) {
  using Arq = TArquiteturaPE;
  const Platform::TPastasDeSistema Windows64{"C:\\Windows\\system32\\", "C:\\Windows\\SysWOW64\\"};
  const Platform::TPastasDeSistema Windows32{"C:\\Windows\\system32\\", ""};
  struct Caso {
    const char *Nome;
    Platform::TPastasDeSistema Pastas;
    Arq NoSistema, No32; // the copy in system32 and in SysWOW64 (NaoPE: none)
    std::string Pasta;   // where it is registered; "" none
  };
  const Caso Casos[] = {
      {"32-bit copy in SysWOW64", Windows64, Arq::NaoPE, Arq::X86, Windows64.Sistema32},
      {"both: the 32-bit programs' first", Windows64, Arq::X64, Arq::X86, Windows64.Sistema32},
      {"64-bit copy in system32", Windows64, Arq::X64, Arq::NaoPE, Windows64.Sistema},
      {"32-bit copy in a 64-bit system32: not where it belongs", Windows64, Arq::X86, Arq::NaoPE, ""},
      {"64-bit copy in SysWOW64", Windows64, Arq::NaoPE, Arq::X64, ""},
      {"no copy", Windows64, Arq::NaoPE, Arq::NaoPE, ""},
      {"32-bit system", Windows32, Arq::X86, Arq::NaoPE, Windows32.Sistema},
  };
  for (const Caso &C : Casos) {
    std::vector<std::string> Vistas;
    const std::optional<Platform::TDestinoBiblioteca> D =
        Platform::DestinoDaCopiaInstalada(C.Pastas, [&](const std::string &Pasta) {
          Vistas.push_back(Pasta);
          return Pasta == C.Pastas.Sistema ? C.NoSistema : C.No32;
        });
    EXPECT_EQ(D ? D->Pasta : std::string(), C.Pasta) << C.Nome;
    EXPECT_EQ(D ? D->Regsvr32 : std::string(), C.Pasta.empty() ? "" : C.Pasta + "regsvr32.exe") << C.Nome;
    EXPECT_FALSE(Vistas.empty()) << C.Nome;
    EXPECT_EQ(Vistas.front(), C.Pastas.Sistema32.empty() ? C.Pastas.Sistema : C.Pastas.Sistema32) << C.Nome;
  }
}

// Windows' regsvr32 and Wine's (seen here: 3 for a text file, a missing one or a
// 32-bit library in a Wine without its 32-bit part; 4 without DllRegisterServer; 5
// when it fails) answer with the same numbers.
TEST(BibliotecasDoSistema, Regsvr32sExitStatus) {
  using R = Platform::TResultadoRegistro;
  const std::pair<int, R> Casos[] = {{0, R::Registrada},        {1, R::ArgumentosInvalidos},
                                     {2, R::OleFalhou},         {3, R::NaoCarregou},
                                     {4, R::SemPontoDeEntrada}, {5, R::RegistroFalhou},
                                     {53, R::Desconhecido},     {-1073741515, R::Desconhecido}};
  for (const auto &[Saida, Resultado] : Casos)
    EXPECT_EQ(Platform::ResultadoDoRegsvr32(Saida), Resultado) << Saida;
}

// A regsvr32 that never answered is not a regsvr32 that failed: how it ended decides.
TEST(BibliotecasDoSistema, HowARegistrationEnded) {
  using C = Platform::TFimDoPrograma::TComo;
  using R = Platform::TResultadoRegistro;
  const std::pair<Platform::TFimDoPrograma, R> Casos[] = {
      {Platform::TFimDoPrograma::De(C::Terminou, 0, "regsvr32.exe", 90000), R::Registrada},
      {Platform::TFimDoPrograma::De(C::Terminou, 5, "regsvr32.exe", 90000), R::RegistroFalhou},
      {Platform::TFimDoPrograma::De(C::NaoIniciado, 2, "regsvr32.exe", 90000), R::NaoIniciado},
      {Platform::TFimDoPrograma::De(C::SemUsuario, 1, "regsvr32.exe", 90000), R::NaoIniciado},
      {Platform::TFimDoPrograma::De(C::SemResposta, 0, "regsvr32.exe", 90000), R::TempoEsgotado},
      {Platform::TFimDoPrograma::De(C::Interrompido, 9, "regsvr32.exe", 90000), R::Desconhecido},
  };
  for (const auto &[Fim, Resultado] : Casos)
    EXPECT_EQ(Platform::ResultadoDoRegistro(Fim), Resultado) << int(Fim.Como) << " " << Fim.Valor;
  for (const R Resultado :
       {R::Registrada, R::NaoIniciado, R::TempoEsgotado, R::ArgumentosInvalidos, R::OleFalhou, R::NaoCarregou,
        R::SemPontoDeEntrada, R::RegistroFalhou, R::Desconhecido})
    EXPECT_EQ(Platform::ResultadoDoRegistro(Platform::FimDoRegsvr32(Resultado)), Resultado) << int(Resultado);
}

// Only a probe that ran and could not start a 32-bit program says that Wine lacks its
// 32-bit part; one that never answered says nothing about Wine.
TEST(BibliotecasDoSistema, WhatTheProbesEndSays) {
  using C = Platform::TFimDoPrograma::TComo;
  using E = Platform::TExecucao32Bits;
  struct Caso {
    const char *Nome;
    C Como;
    int Valor;
    E Esperada;
  };
  const Caso Casos[] = {
      {"it ran and answered", C::Terminou, Platform::RespostaSonda32, E::Executa},
      {"Debian's 64-bit Wine alone", C::Terminou, 0, E::WineSem32Bits},
      {"Wine could not load it", C::Terminou, 53, E::WineSem32Bits},
      {"an exit status 126 of Wine's own", C::Terminou, 126, E::WineSem32Bits},
      {"stopped at its time limit", C::SemResposta, 0, E::SondaSemResposta},
      {"could not become the desktop user", C::SemUsuario, 1, E::SondaSemResposta},
      {"killed", C::Interrompido, 9, E::SondaSemResposta},
      {"not started", C::NaoIniciado, 2, E::SondaSemResposta},
  };
  for (const Caso &K : Casos)
    EXPECT_EQ(Platform::Execucao32BitsDaSonda(
                  Platform::TFimDoPrograma::De(K.Como, K.Valor, "kap-sonda32.exe", 60000)),
              K.Esperada)
        << K.Nome;
}

// The tests shorten every wait on a program; nothing lengthens one.
TEST(BibliotecasDoSistema, TheLimitOfAWaitOnAProgram) {
  const QByteArray Antes = qgetenv("KAP_LIMITE_PROGRAMAS");
  const bool Havia = qEnvironmentVariableIsSet("KAP_LIMITE_PROGRAMAS");
  const std::pair<const char *, int> Casos[] = {{nullptr, 90000}, {"", 90000},   {"2", 2000},
                                                {"600", 90000},   {"0", 90000},  {"-3", 90000},
                                                {"2x", 90000},    {"89", 89000}, {"90", 90000}};
  for (const auto &[Valor, Esperado] : Casos) {
    if (Valor)
      qputenv("KAP_LIMITE_PROGRAMAS", Valor);
    else
      qunsetenv("KAP_LIMITE_PROGRAMAS");
    EXPECT_EQ(Platform::LimiteDoPrograma(90000), Esperado) << (Valor ? Valor : "(none)");
  }
  if (Havia)
    qputenv("KAP_LIMITE_PROGRAMAS", Antes);
  else
    qunsetenv("KAP_LIMITE_PROGRAMAS");
}

TEST(BibliotecasDoSistema, WhetherAWindowsRuns32BitPrograms) {
  using E = Platform::TExecucao32Bits;
  const Platform::TPastasDeSistema Windows64{"C:\\Windows\\system32\\", "C:\\Windows\\SysWOW64\\"};
  const Platform::TPastasDeSistema Windows32{"C:\\Windows\\system32\\", ""};
  struct Caso {
    const char *Nome;
    Platform::TPastasDeSistema Pastas;
    bool Regsvr32De32, SobWine;
    E Esperada;
  };
  const Caso Casos[] = {
      {"64-bit Windows with WoW64", Windows64, true, false, E::Executa},
      {"64-bit Windows without WoW64", Windows64, false, false, E::WindowsSem32Bits},
      {"32-bit Windows", Windows32, false, false, E::Executa},
      {"Wine with its 32-bit part", Windows64, true, true, E::Executa},
      {"Wine without its 32-bit part", Windows64, false, true, E::WineSem32Bits},
  };
  for (const Caso &C : Casos)
    EXPECT_EQ(Platform::Execucao32BitsNoWindows(C.Pastas, C.Regsvr32De32, C.SobWine), C.Esperada) << C.Nome;
}

} // namespace
