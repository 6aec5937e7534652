// One stored file of an update package, as executavel_cab describes it.
#pragma once

#include <QString>

struct TArquivoPacote {
  qint64 ExecutavelId = 0;
  QString NomeArquivo; // name without folder
  qint32 Partes = 0;   // number of stored pieces, parte_id 1..Partes
  QString Md5;         // md5_executavel, any letter case
};
