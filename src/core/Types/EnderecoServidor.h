// A database server's address as a person gives it, "host[:port]" (the manual server
// step, "kapinst instalar --servidor"), read once at the edge into a host and a port:
// every connection then uses what was checked here, and a text that cannot be an
// address is refused with its reason before any name is looked up.
//
//   servidor            host "servidor", port 3306
//   192.168.0.10:3307   host "192.168.0.10", port 3307
//
// Blanks around the text are ignored. The host is not empty and holds no blank or
// control character; after a colon comes the port, 1 to 65535 in the digits 0-9 only.
// So "h:", "h:abc", "h:+80", "h:-1", "h:0", "h:65536", "h:1:2" and ":3306" are refused.
// The server records keep the address as given (Texto), which is what the terminal's
// configuration files receive.
#pragma once

#include "Exceptions.h"

#include <QString>
#include <optional>

// A text that cannot be a server's address. Message() is the reason, in Portuguese, as
// the end of a sentence ("a porta deve ser um número de 1 a 65535"). It is an error of
// the database layer with the client library's number for wrong host information, so
// whatever handles a failed connection handles this one too.
class EEnderecoServidorInvalido : public EDAError {
public:
  static constexpr int CodigoHostIncorreto = 2009;

  EEnderecoServidorInvalido(QString Texto, QString Motivo);
  const QString &Texto() const { return FTexto; } // as it was given
  QString ClassName() const override { return QStringLiteral("EEnderecoServidorInvalido"); }

private:
  QString FTexto;
};

class TEnderecoServidor {
public:
  static constexpr quint16 PortaPadrao = 3306;

  TEnderecoServidor() = default; // no address

  // The address in Texto; raises EEnderecoServidorInvalido.
  static TEnderecoServidor Ler(const QString &Texto);
  // The same without raising: the address, or none and Motivo filled.
  static std::optional<TEnderecoServidor> TentarLer(const QString &Texto, QString &Motivo);

  bool Vazio() const { return FHost.isEmpty(); }
  const QString &Host() const { return FHost; }
  quint16 Porta() const { return FPorta; }
  // The address as it was given, without the blanks around it.
  const QString &Texto() const { return FTexto; }

  bool operator==(const TEnderecoServidor &) const = default;

private:
  QString FTexto;
  QString FHost;
  quint16 FPorta = PortaPadrao;
};
