/*
 * Works out, from bytes and folder names gathered elsewhere, a PE file's architecture, the system
 * folder and regsvr32 that fit it, and what regsvr32's exit means. It also reads whether 32-bit
 * programs run and which system folders a Wine prefix has. ArquiteturaPE feeds
 * DestinoDaBiblioteca, which DestinoDaCopiaInstalada reuses to accept a copy only in its own
 * folder. ResultadoDoRegistro and FimDoRegsvr32 map each result back to itself.
 */
#include "BibliotecasDoSistema.h"

#include <cstdint>

namespace Platform {
namespace {

// Reads Tamanho bytes (at most 4) from Posicao as a little-endian number, so bytes 0x4C 0x01 give
// 0x014C; the caller must keep Posicao + Tamanho within Bytes.
std::uint32_t Numero(std::string_view Bytes, std::size_t Posicao, std::size_t Tamanho) {
  std::uint32_t Valor = 0;
  for (std::size_t I = 0; I < Tamanho; ++I)
    Valor |= std::uint32_t(static_cast<unsigned char>(Bytes[Posicao + I])) << (8 * I);
  return Valor;
}

constexpr std::uint32_t MaquinaI386 = 0x014c;
constexpr std::uint32_t MaquinaAmd64 = 0x8664;

} // namespace

TArquiteturaPE ArquiteturaPE(std::string_view Inicio) {
  // At least 0x40 bytes are needed so that the four bytes at 0x3C holding the PE header's offset
  // can be read.
  if (Inicio.size() < 0x40 || Inicio.substr(0, 2) != "MZ")
    return TArquiteturaPE::NaoPE;
  const std::uint32_t Cabecalho = Numero(Inicio, 0x3C, 4);
  // "PE\0\0" and the two bytes of the machine type must lie inside what was read.
  if (Cabecalho < 0x40 || Cabecalho > Inicio.size() || Inicio.size() - Cabecalho < 6 ||
      Inicio.substr(Cabecalho, 4) != std::string_view("PE\0\0", 4))
    return TArquiteturaPE::NaoPE;
  switch (Numero(Inicio, Cabecalho + 4, 2)) {
  case MaquinaI386:
    return TArquiteturaPE::X86;
  case MaquinaAmd64:
    return TArquiteturaPE::X64;
  default:
    return TArquiteturaPE::Outra;
  }
}

std::string NomeDaArquitetura(TArquiteturaPE Arquitetura) {
  switch (Arquitetura) {
  case TArquiteturaPE::X86:
    return "32 bits";
  case TArquiteturaPE::X64:
    return "64 bits";
  case TArquiteturaPE::Outra:
    return "outra arquitetura";
  case TArquiteturaPE::NaoPE:
    break;
  }
  return "não é um arquivo PE";
}

TDestinoBiblioteca DestinoDaBiblioteca(TArquiteturaPE Arquitetura, const TPastasDeSistema &Pastas) {
  TDestinoBiblioteca Destino;
  Destino.Arquitetura = Arquitetura;
  // An empty 32-bit programs' folder marks a 32-bit system.
  const bool Sistema64 = !Pastas.Sistema32.empty();
  // An X86 library goes to SysWOW64 on a 64-bit system and to system32 on a 32-bit one. An X64
  // library goes to system32 only on a 64-bit system; NaoPE and Outra leave Pasta and Regsvr32
  // empty.
  if (Arquitetura == TArquiteturaPE::X86)
    Destino.Pasta = Sistema64 ? Pastas.Sistema32 : Pastas.Sistema;
  else if (Arquitetura == TArquiteturaPE::X64 && Sistema64)
    Destino.Pasta = Pastas.Sistema;
  if (!Destino.Pasta.empty())
    Destino.Regsvr32 = Destino.Pasta + "regsvr32.exe";
  return Destino;
}

std::optional<TDestinoBiblioteca>
DestinoDaCopiaInstalada(const TPastasDeSistema &Pastas,
                        const std::function<TArquiteturaPE(const std::string &Pasta)> &ArquiteturaNaPasta) {
  // The 32-bit folder comes first; on a 32-bit system it is empty and skipped.
  for (const std::string &Pasta : {Pastas.Sistema32, Pastas.Sistema}) {
    if (Pasta.empty())
      continue;
    const TDestinoBiblioteca Destino = DestinoDaBiblioteca(ArquiteturaNaPasta(Pasta), Pastas);
    // A 64-bit copy found in SysWOW64 yields Pasta = system32, which differs from the folder
    // searched, so it is passed over.
    if (!Destino.Pasta.empty() && Destino.Pasta == Pasta)
      return Destino;
  }
  return std::nullopt;
}

TResultadoRegistro ResultadoDoRegsvr32(int Saida) {
  switch (Saida) {
  case 0:
    return TResultadoRegistro::Registrada;
  case 1:
    return TResultadoRegistro::ArgumentosInvalidos;
  case 2:
    return TResultadoRegistro::OleFalhou;
  case 3:
    return TResultadoRegistro::NaoCarregou;
  case 4:
    return TResultadoRegistro::SemPontoDeEntrada;
  case 5:
    return TResultadoRegistro::RegistroFalhou;
  default:
    return TResultadoRegistro::Desconhecido;
  }
}

TResultadoRegistro ResultadoDoRegistro(const TFimDoPrograma &Fim) {
  switch (Fim.Como) {
  case TFimDoPrograma::TComo::Terminou:
    return ResultadoDoRegsvr32(Fim.Valor);
  case TFimDoPrograma::TComo::NaoIniciado:
  // A run that could not take the user's rights is treated as one never started.
  case TFimDoPrograma::TComo::SemUsuario:
    return TResultadoRegistro::NaoIniciado;
  case TFimDoPrograma::TComo::SemResposta:
    return TResultadoRegistro::TempoEsgotado;
  case TFimDoPrograma::TComo::Interrompido:
    break;
  }
  return TResultadoRegistro::Desconhecido;
}

TFimDoPrograma FimDoRegsvr32(TResultadoRegistro Resultado, int LimiteMs) {
  using C = TFimDoPrograma::TComo;
  // Every end made here names regsvr32.exe and carries LimiteMs, whatever the result.
  const auto Fim = [&](C Como, int Valor) {
    return TFimDoPrograma::De(Como, Valor, "regsvr32.exe", LimiteMs);
  };
  switch (Resultado) {
  case TResultadoRegistro::Registrada:
    return Fim(C::Terminou, 0);
  case TResultadoRegistro::ArgumentosInvalidos:
    return Fim(C::Terminou, 1);
  case TResultadoRegistro::OleFalhou:
    return Fim(C::Terminou, 2);
  case TResultadoRegistro::NaoCarregou:
    return Fim(C::Terminou, 3);
  case TResultadoRegistro::SemPontoDeEntrada:
    return Fim(C::Terminou, 4);
  case TResultadoRegistro::RegistroFalhou:
    return Fim(C::Terminou, 5);
  case TResultadoRegistro::NaoIniciado:
    return Fim(C::NaoIniciado, 0);
  case TResultadoRegistro::TempoEsgotado:
    return Fim(C::SemResposta, 0);
  case TResultadoRegistro::Desconhecido:
    break;
  }
  // Desconhecido becomes Interrompido, which ResultadoDoRegistro turns back into Desconhecido.
  return Fim(C::Interrompido, 0);
}

TExecucao32Bits Execucao32BitsDaSonda(const TFimDoPrograma &Sonda) {
  if (Sonda.Como != TFimDoPrograma::TComo::Terminou)
    return TExecucao32Bits::SondaSemResposta;
  // Only an exit of 32 means it ran; Wine's exit of 0 after reporting a missing wine32 gives
  // WineSem32Bits.
  return Sonda.Valor == RespostaSonda32 ? TExecucao32Bits::Executa : TExecucao32Bits::WineSem32Bits;
}

TExecucao32Bits Execucao32BitsNoWindows(const TPastasDeSistema &Pastas, bool Regsvr32De32Existe,
                                        bool SobWine) {
  if (Pastas.Sistema32.empty() || Regsvr32De32Existe)
    return TExecucao32Bits::Executa;
  return SobWine ? TExecucao32Bits::WineSem32Bits : TExecucao32Bits::WindowsSem32Bits;
}

TArquiteturaPrefixo ArquiteturaDoRegistroWine(std::string_view Inicio) {
  // Line by line up to the first key: "#arch=" stands among the header's lines.
  std::size_t Posicao = 0;
  while (Posicao < Inicio.size()) {
    std::size_t Fim = Inicio.find('\n', Posicao);
    if (Fim == std::string_view::npos)
      Fim = Inicio.size();
    std::string_view Linha = Inicio.substr(Posicao, Fim - Posicao);
    // Lines ending in "\r\n" are compared without the "\r".
    if (!Linha.empty() && Linha.back() == '\r')
      Linha.remove_suffix(1);
    if (!Linha.empty() && Linha.front() == '[')
      break;
    if (Linha == "#arch=win32")
      return TArquiteturaPrefixo::Win32;
    if (Linha == "#arch=win64")
      return TArquiteturaPrefixo::Win64;
    // When no newline remains, Fim is the size, so this ends the loop.
    Posicao = Fim + 1;
  }
  return TArquiteturaPrefixo::NaoDeclarada;
}

TPastasDeSistema PastasDoPrefixoWine(const std::string &Prefixo, TArquiteturaPrefixo Arquitetura,
                                     bool TemSystem32, bool TemSyswow64) {
  TPastasDeSistema Pastas;
  Pastas.Sistema = Prefixo + "drive_c/windows/system32/";
  // With NaoDeclarada, or SemRegistro with system32 present, the syswow64 folder decides.
  bool Prefixo64 = TemSyswow64;
  if (Arquitetura == TArquiteturaPrefixo::Win64)
    Prefixo64 = true;
  else if (Arquitetura == TArquiteturaPrefixo::Win32)
    Prefixo64 = false;
  else if (Arquitetura == TArquiteturaPrefixo::SemRegistro && !TemSystem32)
    Prefixo64 = true;
  if (Prefixo64)
    Pastas.Sistema32 = Prefixo + "drive_c/windows/syswow64/";
  return Pastas;
}

} // namespace Platform
