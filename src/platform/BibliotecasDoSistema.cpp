#include "BibliotecasDoSistema.h"

#include <cstdint>

namespace Platform {
namespace {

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
  const bool Sistema64 = !Pastas.Sistema32.empty();
  if (Arquitetura == TArquiteturaPE::X86)
    Destino.Pasta = Sistema64 ? Pastas.Sistema32 : Pastas.Sistema;
  else if (Arquitetura == TArquiteturaPE::X64 && Sistema64)
    Destino.Pasta = Pastas.Sistema;
  if (!Destino.Pasta.empty())
    Destino.Regsvr32 = Destino.Pasta + "regsvr32.exe";
  return Destino;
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

TExecucao32Bits Execucao32BitsNoWindows(const TPastasDeSistema &Pastas, bool Regsvr32De32Existe,
                                        bool SobWine) {
  if (Pastas.Sistema32.empty() || Regsvr32De32Existe)
    return TExecucao32Bits::Executa;
  return SobWine ? TExecucao32Bits::WineSem32Bits : TExecucao32Bits::WindowsSem32Bits;
}

TPastasDeSistema PastasDoPrefixoWine(const std::string &Prefixo, bool TemRegistro, bool TemSyswow64) {
  TPastasDeSistema Pastas;
  Pastas.Sistema = Prefixo + "drive_c/windows/system32/";
  if (TemSyswow64 || !TemRegistro)
    Pastas.Sistema32 = Prefixo + "drive_c/windows/syswow64/";
  return Pastas;
}

} // namespace Platform
