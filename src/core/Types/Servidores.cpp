/*
 * Resets servers and branches to their defaults, and builds a server's sort key by padding each
 * dotted part of IP to three digits, then appending the database name.
 */
#include "Types/Servidores.h"

void TFilial::Reset() {
  ID = 0;
  Nome.clear();
  CNPJ.clear();
}

void TServidor::Reset() {
  IP.clear();
  Usuario.clear();
  Senha.clear();
  Database.clear();
  Tipo = TTipoServidor::tsIndefinido;
  Filial.Reset();
}

QString TServidor::ComparerString() const { return IPFormat() + Database; }

QString TServidor::IPFormat() const {
  const auto TresCaracteres = [](const QString &Parte) {
    const QString Preenchida = QString(qMax(0, 3 - int(Parte.size())), QLatin1Char('0')) + Parte;
    // right(3) keeps the last three characters, so "1.10.200" gives "001010200" and "1234" is cut
    // to "234".
    return Preenchida.right(3);
  };
  QString Resultado;
  QString Parte;
  for (const QChar C : IP) {
    if (C == QLatin1Char('.')) {
      Resultado += TresCaracteres(Parte);
      Parte.clear();
    } else {
      Parte += C;
    }
  }
  // The part after the last dot is added here; after a trailing dot it is empty and adds nothing,
  // while an empty middle part gives "000".
  if (!Parte.isEmpty())
    Resultado += TresCaracteres(Parte);
  return Resultado;
}
