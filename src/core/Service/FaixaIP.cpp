/*
 * Turns the <FaixaIP> text into a TIPRange. Parse trims the value and picks the form by which of
 * '/' and '-' it holds. It hands the pieces to Bloco, Intervalo or Endereco, then caps the count
 * at MaximoEnderecos. Every rejection goes through Recusar, which raises EFaixaIPInvalida with a
 * message that quotes the text, gives the reason and adds the Formas hint; TryParse catches only
 * that error.
 */
#include "Service/FaixaIP.h"

namespace {
// Appended to every rejection message so the user sees the three accepted forms.
const QString Formas = QStringLiteral("Use um endereço como 192.168.0.10, um bloco como 192.168.0.0/24 ou "
                                      "um intervalo como 192.168.0.1-192.168.0.254.");
}

TIPRange TFaixaIP::Parse(const QString &Texto) {
  const QString Valor = Texto.trimmed();
  if (Valor.isEmpty())
    Recusar(Texto, QStringLiteral("a faixa está vazia."));
  const qsizetype Barra = Valor.indexOf(QLatin1Char('/'));
  const qsizetype Traco = Valor.indexOf(QLatin1Char('-'));
  TIPRange Faixa;
  if (Barra >= 0 && Traco < 0)
    Faixa = Bloco(Texto, Valor.left(Barra).trimmed(), Valor.mid(Barra + 1).trimmed());
  else if (Traco >= 0 && Barra < 0)
    Faixa = Intervalo(Texto, Valor.left(Traco).trimmed(), Valor.mid(Traco + 1).trimmed());
  else if (Traco < 0 && Barra < 0)
    Faixa = TIPRange::Numbers(Endereco(Texto, Valor), 1); // one server, as typed
  else
    Recusar(Texto, QStringLiteral("a forma não foi reconhecida."));
  if (Faixa.Count() > MaximoEnderecos)
    Recusar(Texto, QStringLiteral("são %1 endereços, mais que os %2 de um bloco /8; busque em partes.")
                       .arg(Faixa.Count())
                       .arg(MaximoEnderecos));
  return Faixa;
}

bool TFaixaIP::TryParse(const QString &Texto, TIPRange &Faixa, QString &Erro) {
  try {
    Faixa = Parse(Texto);
    Erro.clear();
    return true;
  } catch (const EFaixaIPInvalida &E) {
    Erro = E.Message();
    return false;
  }
}

TIPRange TFaixaIP::Bloco(const QString &Texto, const QString &Endereco, const QString &Prefixo) {
  const std::uint32_t Numero = TFaixaIP::Endereco(Texto, Endereco);
  // Only one or two decimal digits pass, so toInt cannot fail here, and signs, blanks and "033"
  // are refused.
  bool Ok = !Prefixo.isEmpty() && Prefixo.size() <= 2;
  for (const QChar C : Prefixo)
    Ok = Ok && C >= QLatin1Char('0') && C <= QLatin1Char('9');
  const int Bits = Ok ? Prefixo.toInt() : -1;
  if (Bits < 0 || Bits > 32)
    Recusar(Texto, QStringLiteral("o tamanho do bloco \"/%1\" deve ser um número de 0 a 32.").arg(Prefixo));
  const std::uint64_t Tamanho = std::uint64_t(1) << (32 - Bits);
  const std::uint32_t Rede = std::uint32_t(Numero & ~(Tamanho - 1));
  // A /31 or /32 has no network or broadcast address to drop, so its whole block is returned.
  if (Tamanho <= 2)
    return TIPRange::Numbers(Rede, Tamanho);
  return TIPRange::Numbers(Rede + 1, Tamanho - 2);
}

TIPRange TFaixaIP::Intervalo(const QString &Texto, const QString &Primeiro, const QString &Ultimo) {
  const std::uint32_t Inicio = Endereco(Texto, Primeiro);
  const std::uint32_t Fim = Endereco(Texto, Ultimo);
  if (Fim < Inicio)
    Recusar(Texto,
            QStringLiteral("o último endereço (%1) vem antes do primeiro (%2).").arg(Ultimo, Primeiro));
  return TIPRange::Numbers(Inicio, std::uint64_t(Fim) - Inicio + 1);
}

std::uint32_t TFaixaIP::Endereco(const QString &Texto, const QString &Parte) {
  const auto Numero = TIPRange::ParseAddress(Parte);
  if (!Numero)
    Recusar(Texto, QStringLiteral("\"%1\" não é um endereço IPv4 (quatro números de 0 a 255 separados por "
                                  "pontos).")
                       .arg(Parte));
  return *Numero;
}

void TFaixaIP::Recusar(const QString &Texto, const QString &Motivo) {
  throw EFaixaIPInvalida(
      QStringLiteral("Faixa de IP inválida \"%1\": %2 %3").arg(Texto.trimmed(), Motivo, Formas));
}
