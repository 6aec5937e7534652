// The platform's decisions on Windows libraries, as tables: the PE header read, the
// folder and regsvr32 of each architecture on 32- and 64-bit systems and Wine prefixes,
// regsvr32's answers, and whether a Windows runs 32-bit programs. These cover the
// systems this machine cannot be (a 32-bit Windows, a Windows without WoW64, a Wine
// with its 32-bit part): what runs here is run for real in tests/wine and under Wine.
#include "BibliotecasDoSistema.h"
#include "support/BibliotecasPE.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <string>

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

TEST(BibliotecasDoSistema, TheFoldersOfAWinePrefix) {
  struct Caso {
    const char *Nome;
    bool TemRegistro, TemSyswow64;
    std::string Sistema32;
  };
  const std::string P = "/home/maria/.wine/";
  const Caso Casos[] = {
      {"64-bit prefix", true, true, P + "drive_c/windows/syswow64/"},
      {"32-bit prefix (WINEARCH=win32)", true, false, ""},
      {"prefix not set up yet: Debian's Wine makes a 64-bit one", false, false,
       P + "drive_c/windows/syswow64/"},
  };
  for (const Caso &C : Casos) {
    const Platform::TPastasDeSistema Pastas = Platform::PastasDoPrefixoWine(P, C.TemRegistro, C.TemSyswow64);
    EXPECT_EQ(Pastas.Sistema, P + "drive_c/windows/system32/") << C.Nome;
    EXPECT_EQ(Pastas.Sistema32, C.Sistema32) << C.Nome;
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
