// What an installation will do before it does anything (TSessaoInstalacao::Planejar):
// the run's parameters and the package the server would hand over. Reading the plan
// writes nothing and changes nothing on the server; TSessaoInstalacao::Executar then
// carries it out.
#pragma once

#include "Engine/ParametrosInstalacao.h"
#include "Types/Servidores.h"

#include <optional>

// The newest released, undeleted package of a server's "atualizador" database: the one
// the run's copy sub-step installs (TPacoteAtualizador).
struct TPacotePlanejado {
  qint64 PacoteId = 0;
  qint64 Versao = 0;
  qint64 Arquivos = 0; // the package's files as stored (a zip archive counts once)
  // Their pieces, as their rows give them: what the download counts. Not their bytes:
  // the server would read every piece to count them (LENGTH of a LONGBLOB), and a piece
  // table locked or busy would hold the plan.
  qint64 Partes = 0;

  // The package of Servidor's "atualizador", read in one connection; none when no
  // package is released. Raises when the connection or a query fails.
  static std::optional<TPacotePlanejado> Ler(const TServidor &Servidor);

  bool operator==(const TPacotePlanejado &) const = default;
};

struct TPlanoInstalacao {
  TParametrosInstalacao Parametros;
  // The package, when the server could be asked and has one.
  std::optional<TPacotePlanejado> Pacote;
};
