// A server typed by the user (the manual server step, "kapinst instalar --servidor"):
// the default credentials are tried on its "atualizador" database, then its store
// databases are listed with the credentials that worked. Both front ends go through
// here; what happens after a refused login (asking for other credentials, or refusing
// the installation) is theirs. Nothing here shows anything: the outcome is a value.
#pragma once

#include "Types/Servidores.h"

#include <QString>
#include <optional>

struct TConexaoServidor {
  bool Conectou = false;
  bool LoginRecusado = false; // the server refused the default credentials
  QString Falha;              // why it did not connect, as the user reads it; empty when it did
  QString Usuario;            // the default credentials, tried
  QString Senha;
};

class TServidorInformado {
public:
  TServidorInformado() = delete;

  // Connects to "atualizador" on Host ("name[:port]") with the default credentials. A
  // port no server can have is a failure before any attempt (the client library would
  // quietly take 3306 for some of them).
  static TConexaoServidor Conectar(const QString &Host);
  // The store databases of Host, as the server lists them, with these credentials.
  static TServidores Bancos(const QString &Host, const QString &Usuario, const QString &Senha);
  // The database named Nome (without regard to case) among Bancos.
  static std::optional<TServidor> Banco(const TServidores &Bancos, const QString &Nome);
};
