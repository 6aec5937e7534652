// The databases of the discovery servers (roles DoisBancos, SemAtualizador,
// SenhaDiferente and EscritorioEFilialC), rebuilt from scratch by the tests of the
// server search:
//   DoisBancos          atualizador (package 1 released), disc_loja_a ("L", branch 2),
//                       disc_loja_b ("L", branch 3, a 13-digit tax number), test, sys
//   SemAtualizador      disc_loja_sem_atualizador, no atualizador
//   SenhaDiferente      atualizador and disc_loja_senha, behind another root password
//   EscritorioEFilialC  atualizador, disc_escritorio ("C", branch 1) and disc_filial_c
//                       ("C", branch 3)
// A search over Faixa() finds exactly the three servers of Esperados(), sorted.
#pragma once

#include "Types/Servidores.h"

#include <QString>

namespace DiscoveryServers {

void Preparar();
QString Faixa();         // "<net>.2-<net>.5"
TServidores Esperados(); // sorted, with the default credentials
QString SenhaPadrao();   // the default database password the search uses

} // namespace DiscoveryServers
