// What a person gives to be identified for an installation (TSessaoInstalacao::
// Identificar), and what the identification found. The password of the day needs the
// branch's tax number and the server's date: an attempt that found them hands them back,
// so that the next attempt of the same step does not ask the server again.
#pragma once

#include "Types/Usuario.h"

#include <QDateTime>
#include <QString>

struct TIdentificacao {
  bool SenhaDoDia = false; // a member of the maker's team, by the password of the day
  QString Codigo;          // a user of the retail system: the user code as typed
  QString Senha;           // that user's password, or the password of the day, as typed
  // Found by an earlier attempt (the password of the day): the tax number, empty until
  // found, and the date it is computed for.
  QString CNPJ;
  QDateTime DataServidor = QDateTime::currentDateTime();
};

struct TIdentificado {
  TUsuario Usuario; // the user found; reset for the maker's team, who stays anonymous
  QString CNPJ;     // as TIdentificacao's, once looked up
  QDateTime DataServidor;
};
