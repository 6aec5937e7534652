/*
 * Holds up to Maximo connections, with slot 0 given at construction. The other slots open lazily
 * from slot 0's parameters, once each, and stay null after a failed attempt.
 */
#include "Engine/ConexoesPacote.h"

#include "Service/Database.h"

TConexoesPacote::TConexoesPacote(TConnectionPtr Principal) {
  FConexoes[0] = std::move(Principal);
  // Marked as tried, so Conexao never reopens the principal.
  FTentada[0] = true;
}

TConnection *TConexoesPacote::Conexao(int Indice) {
  if (Indice < 0 || Indice >= Maximo)
    return nullptr;
  if (!FTentada[std::size_t(Indice)]) {
    FTentada[std::size_t(Indice)] = true;
    try {
      FConexoes[std::size_t(Indice)] = TDatabase::GetConnection(FConexoes[0]->Param());
    } catch (const std::exception &) {
      // One connection fewer: the pieces come through the others.
    }
  }
  return FConexoes[std::size_t(Indice)].get();
}

QString TConexoesPacote::Servidor() const { return TConnectionParam::Endereco(*FConexoes[0]->Param()); }
