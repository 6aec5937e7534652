// The search range that support staff give with the tag <FaixaIP>…</FaixaIP> in place
// of the range of the local network:
//   a.b.c.d/n        the host addresses of that block, counted as the network service
//                    counts them (network and broadcast addresses left out); a /31
//                    gives its two addresses and a /32 its one. The host bits of
//                    a.b.c.d are ignored: 10.1.2.3/16 is 10.1.0.1 to 10.1.255.254.
//   a.b.c.d-e.f.g.h  every address from the first to the last, both included.
//   a.b.c.d          that one address.
// Blanks around the value and around "/" and "-" are ignored. At most 16,777,216
// addresses (a /8) per search; larger networks are searched in slices.
//
// Front ends validate the tag before a search starts (TFaixaIP::Parse of
// TConfiguracao::FaixaIP(), or NetworkService::ParseFaixaIP) and show the message of
// EFaixaIPInvalida; the search raises the same error when the tag is malformed.
#pragma once

#include "Exceptions.h"
#include "Types/IPRange.h"

#include <QString>

class EFaixaIPInvalida : public Exception {
public:
  using Exception::Exception;
  QString ClassName() const override { return QStringLiteral("EFaixaIPInvalida"); }
};

class TFaixaIP {
public:
  TFaixaIP() = delete;

  static constexpr std::uint64_t MaximoEnderecos = std::uint64_t(1) << 24;

  // The addresses of Texto; raises EFaixaIPInvalida with a message for the user.
  static TIPRange Parse(const QString &Texto);
  // The same without raising: true and Faixa filled, or false and Erro filled.
  static bool TryParse(const QString &Texto, TIPRange &Faixa, QString &Erro);

private:
  static TIPRange Bloco(const QString &Texto, const QString &Endereco, const QString &Prefixo);
  static TIPRange Intervalo(const QString &Texto, const QString &Primeiro, const QString &Ultimo);
  static std::uint32_t Endereco(const QString &Texto, const QString &Parte);
  [[noreturn]] static void Recusar(const QString &Texto, const QString &Motivo);
};
