// A server typed by the user (the manual server step, "kapinst instalar --servidor"):
// the default credentials are tried on its "atualizador" database, then its store
// databases are listed with the credentials that worked. Both front ends go through
// here; what happens after a refused login (asking for other credentials, or refusing
// the installation) is theirs. Nothing here shows anything: the outcome is a value.
#pragma once

#include "Types/EnderecoServidor.h"
#include "Types/Servidores.h"

#include <QString>
#include <optional>

struct TConexaoServidor {
  bool Conectou = false;
  bool LoginRecusado = false; // the server refused the default credentials
  QString Falha;              // why it did not connect, as the user reads it; empty when it did
  QString Usuario;            // the credentials tried: the defaults, or those the tags (or a
                              // front end in their place) gave
  QString Senha;
};

class TServidorInformado {
public:
  TServidorInformado() = delete;

  // Connects to "atualizador" on Endereco with the default credentials (read by the
  // front end from what the user typed, which is where a malformed one is refused).
  static TConexaoServidor Conectar(const TEnderecoServidor &Endereco);
  // The store databases at Endereco, as the server lists them, with these credentials;
  // each record's IP is the address as the user gave it.
  static TServidores Bancos(const TEnderecoServidor &Endereco, const QString &Usuario, const QString &Senha);
  // The database named Nome (without regard to case) among Bancos.
  static std::optional<TServidor> Banco(const TServidores &Bancos, const QString &Nome);
};
