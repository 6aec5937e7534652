// What trying a typed server's "atualizador" database with the default credentials
// gave (TSessaoInstalacao::Conectar): connected, the login refused (a front end may ask
// for other credentials, or refuse the installation), or why it did not connect.
#pragma once

#include <QString>

struct TConexaoServidor {
  bool Conectou = false;
  bool LoginRecusado = false; // the server refused the default credentials
  QString Falha;              // why it did not connect, as the user reads it; empty when it did
  QString Usuario;            // the credentials tried: the defaults, or those the tags (or a
                              // front end in their place) gave
  QString Senha;
};
