// Windows programs and libraries by architecture: what a PE header declares, where a
// library must go so that programs of its own architecture find it, which regsvr32
// registers it there, and what regsvr32's answer means. The decisions are pure
// functions over what each side of the platform reads from its system, so that the
// cases a machine cannot show (a 32-bit Windows, a Wine with 32-bit support) are
// tested as tables. C++ standard library only, like Platform.h.
#pragma once

#include "FimDoPrograma.h"

#include <cstddef>
#include <functional>
#include <optional>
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

// When the package brings no copy of a library, the one already in a system folder is
// registered where it lies. The 32-bit programs' folder is looked at first (the retail
// programs are 32-bit), then the native one; a copy counts only in the folder of its
// own architecture. ArquiteturaNaPasta answers the architecture of the copy in a
// folder (NaoPE when there is none). Nothing when no folder holds a fitting copy.
std::optional<TDestinoBiblioteca>
DestinoDaCopiaInstalada(const TPastasDeSistema &Pastas,
                        const std::function<TArquiteturaPE(const std::string &Pasta)> &ArquiteturaNaPasta);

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
// What a run of regsvr32 came to: its exit status when it answered; one that did not
// start (or not as the desktop user) is NaoIniciado, one stopped at its time limit
// TempoEsgotado, one killed from outside Desconhecido.
TResultadoRegistro ResultadoDoRegistro(const TFimDoPrograma &Fim);
// The other way round: how a regsvr32 ended that came to Resultado (a stop at the time
// limit with LimiteMs), for what knows only the result.
TFimDoPrograma FimDoRegsvr32(TResultadoRegistro Resultado, int LimiteMs = 0);

// Whether the computer runs 32-bit Windows programs for the desktop user.
enum class TExecucao32Bits {
  Executa,
  WineSem32Bits,    // Linux, or a Windows program under Wine: Wine without its 32-bit part
  WindowsSem32Bits, // a 64-bit Windows without its 32-bit subsystem (WoW64)
  SemWine,          // Linux without Wine at all
  SondaSemResposta, // the 32-bit probe gave no answer (see TResposta32Bits::Sonda): unknown
};

// The answer to "does it run 32-bit programs", with how the probe ended where one ran.
struct TResposta32Bits {
  TExecucao32Bits Execucao = TExecucao32Bits::Executa;
  TFimDoPrograma Sonda; // Programa empty when no probe ran
};

// What the probe's end says: the probe answers RespostaSonda32 when it ran; a Wine that
// ran but could not start it ends otherwise (Debian's 64-bit Wine alone ends with 0
// after saying that wine32 is missing). A probe that did not start, could not take the
// user's rights, was stopped at its time limit or was killed said nothing about Wine.
constexpr int RespostaSonda32 = 32;
TExecucao32Bits Execucao32BitsDaSonda(const TFimDoPrograma &Sonda);

// On Windows: a 64-bit system runs 32-bit programs when its 32-bit folder holds the
// 32-bit regsvr32; a 32-bit system always does. Under Wine the missing part is Wine's.
TExecucao32Bits Execucao32BitsNoWindows(const TPastasDeSistema &Pastas, bool Regsvr32De32Existe,
                                        bool SobWine);

// What a Wine prefix's registry says of its architecture: the "#arch=win32" or
// "#arch=win64" line that Wine writes at the start of system.reg.
enum class TArquiteturaPrefixo {
  SemRegistro,  // no system.reg (never set up, or its server has not written it yet)
  Win32,        // #arch=win32
  Win64,        // #arch=win64
  NaoDeclarada, // a registry without the line (written by a Wine older than the line)
};
// The architecture declared by the first lines of a system.reg (the header and its
// comments; the line comes before the first key).
TArquiteturaPrefixo ArquiteturaDoRegistroWine(std::string_view InicioDoSystemReg);

// The system folders of a Wine prefix (its folder, with separator). What its registry
// declares decides: a 64-bit prefix of a Wine without its 32-bit part may lack its
// syswow64 folder, which is then made when a library goes there. Without the line
// (an old registry, or one its server has not written yet, as just after wineboot)
// syswow64 tells; a prefix not made at all (no system32) becomes a 64-bit one, as
// Debian's Wine makes them.
TPastasDeSistema PastasDoPrefixoWine(const std::string &Prefixo, TArquiteturaPrefixo Arquitetura,
                                     bool TemSystem32, bool TemSyswow64);

} // namespace Platform
