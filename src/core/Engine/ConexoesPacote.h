// The connections to "atualizador" that the download of a package uses: the one the
// package was read with, and a few more opened when a file's pieces are fetched side by
// side (see TBaixaPartes).
#pragma once

#include "BancoDeDados/Connection.h"

#include <QString>
#include <array>

class TConexoesPacote {
public:
  static constexpr int Maximo = 3;

  explicit TConexoesPacote(TConnectionPtr Principal);

  TConnection &Principal() { return *FConexoes[0]; }
  // Connection Indice (0 .. Maximo - 1); the others than the first are opened on first
  // use with its parameters. Null when it cannot be opened: then it is not tried again,
  // and the download goes on with fewer.
  TConnection *Conexao(int Indice);
  // The server as the messages name it ("host" or "host:port").
  QString Servidor() const;

private:
  std::array<TConnectionPtr, Maximo> FConexoes;
  std::array<bool, Maximo> FTentada{};
};
