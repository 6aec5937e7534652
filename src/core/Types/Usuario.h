// The person who performs the installation.
#pragma once

#include <QString>

struct TUsuario {
  qint32 ID = 0;
  QString Nome;
  QString Senha;
  bool UsuarioKAP = false;

  void Reset() {
    ID = 0;
    Nome.clear();
    Senha.clear();
    UsuarioKAP = false;
  }
  bool operator==(const TUsuario &) const = default;
};
