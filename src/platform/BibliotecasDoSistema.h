// Windows programs and libraries by architecture: what a PE header declares, where a
// library must go so that programs of its own architecture find it, which regsvr32
// registers it there, and what regsvr32's answer means. The decisions are pure
// functions over what each side of the platform reads from its system, so that the
// cases a machine cannot show (a 32-bit Windows, a Wine with 32-bit support) are
// tested as tables. C++ standard library only, like Platform.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// The machine type of a PE file (program or library).
enum class TArquiteturaPE {
  NaoPE, // not a PE file (or unreadable): nothing Windows could load
  X86,   // 32-bit (IMAGE_FILE_MACHINE_I386)
  X64,   // 64-bit (IMAGE_FILE_MACHINE_AMD64)
  Outra, // a PE file for another processor (ARM, Itanium…)
};

// The architecture declared by the first bytes of a file: "MZ", the offset of the PE
// header at 0x3C, "PE\0\0" there, then the machine type. Bytes that stop before the
// machine type are NaoPE.
TArquiteturaPE ArquiteturaPE(std::string_view Inicio);
// How many first bytes ArquiteturaPE may need: the PE header lies within them in
// every file a linker writes.
constexpr std::size_t BytesCabecalhoPE = 4096;
// "32 bits", "64 bits", "outra arquitetura", "não é um arquivo PE".
std::string NomeDaArquitetura(TArquiteturaPE Arquitetura);

// The system folders of a Windows (or of a Wine prefix), with separator.
struct TPastasDeSistema {
  std::string Sistema;   // the native system folder: system32
  std::string Sistema32; // the 32-bit programs' folder on a 64-bit system (SysWOW64,
                         // syswow64); empty on a 32-bit system
};

// Where a library goes and what registers it.
struct TDestinoBiblioteca {
  TArquiteturaPE Arquitetura = TArquiteturaPE::NaoPE;
  std::string Pasta;    // with separator; empty when no program of this system loads it
  std::string Regsvr32; // Pasta + "regsvr32.exe": the registrar of that architecture
};

// A 32-bit library on a 64-bit system goes where the 32-bit programs look (and is
// registered by the 32-bit regsvr32 there); a 64-bit library into the native folder,
// and nowhere on a 32-bit system; one that is not an x86/x64 PE file nowhere.
TDestinoBiblioteca DestinoDaBiblioteca(TArquiteturaPE Arquitetura, const TPastasDeSistema &Pastas);

// What a registration came to.
enum class TResultadoRegistro {
  Registrada,    // regsvr32 answered success
  NaoIniciado,   // regsvr32 (or Wine) could not be started
  TempoEsgotado, // no answer in time: stopped
  ArgumentosInvalidos,
  OleFalhou,         // COM could not be initialised
  NaoCarregou,       // the library could not be loaded (missing, damaged, other architecture)
  SemPontoDeEntrada, // no DllRegisterServer
  RegistroFalhou,    // DllRegisterServer answered an error
  Desconhecido,      // another exit status
};

// regsvr32's exit status as a result. Windows' and Wine's regsvr32 answer alike
// (0 success, 1 arguments, 2 OLE, 3 load, 4 entry point, 5 DllRegisterServer).
TResultadoRegistro ResultadoDoRegsvr32(int Saida);

// Whether the computer runs 32-bit Windows programs for the desktop user.
enum class TExecucao32Bits {
  Executa,
  WineSem32Bits,    // Linux, or a Windows program under Wine: Wine without its 32-bit part
  WindowsSem32Bits, // a 64-bit Windows without its 32-bit subsystem (WoW64)
  SemWine,          // Linux without Wine at all
};

// On Windows: a 64-bit system runs 32-bit programs when its 32-bit folder holds the
// 32-bit regsvr32; a 32-bit system always does. Under Wine the missing part is Wine's.
TExecucao32Bits Execucao32BitsNoWindows(const TPastasDeSistema &Pastas, bool Regsvr32De32Existe,
                                        bool SobWine);

// The system folders of a Wine prefix (its folder, with separator). A 64-bit prefix
// has syswow64; one that Wine has set up (its registry is there) without syswow64 is a
// 32-bit prefix; one not set up yet becomes a 64-bit one, as Debian's Wine makes them.
TPastasDeSistema PastasDoPrefixoWine(const std::string &Prefixo, bool TemRegistro, bool TemSyswow64);

} // namespace Platform
