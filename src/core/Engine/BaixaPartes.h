// The pieces of one stored file, read from executavel_det with one query per piece and
// handed over in order, each straight from the buffer of the connection that read it:
// a piece is held once, by the client library, however large it is. While one piece is
// checked and written, the next ones are already on their way over other connections.
//
// A download that brings nothing for LimiteSemProgresso ends with the connection shut:
// a link that trickles a byte now and then does not keep the run alive for ever.
#pragma once

#include "Engine/ConexoesPacote.h"
#include "Engine/RelatorProgresso.h"
#include "Platform.h"

#include <chrono>
#include <functional>

class TBaixaPartes {
public:
  // Bytes of pieces the connections may hold at once; more connections are used only
  // while the file's pieces fit that many times.
  static constexpr qint64 Orcamento = 32 << 20;
  // Bytes that must arrive for a wait to count as progress (a piece counts whole).
  static constexpr qint64 MinimoDeProgresso = 64 << 10;

  // Cancelamento is asked before each piece and at least once a second while a piece
  // is awaited.
  TBaixaPartes(TConexoesPacote &Conexoes, TRelatorProgresso &Progresso,
               Platform::ICancellation &Cancelamento);

  // How long a download may go without progress: KAP_LIMITE_SEM_PROGRESSO seconds when
  // that variable holds a positive number (the tests shorten it), else 60 s.
  static std::chrono::milliseconds LimiteSemProgresso();

  // Pieces 1..Partes of the stored file ExecutavelId, each handed to Receber once, in
  // order, on the calling thread; the pointer is valid during the call only. Raises
  // EInOutError when a piece is not on the server or cannot be read, EConexaoPerdida
  // (with the server's address) when the connection is lost, times out or brings nothing
  // for LimiteSemProgresso, EOperationCanceled when the run is interrupted, and what
  // Receber raises. No read of the file is still going on when it returns or raises.
  // While nothing arrives, the figures say for how long (TRelatorProgresso::Parado).
  void Baixar(qint64 ExecutavelId, qint32 Partes, const std::function<void(const char *, qint64)> &Receber);

private:
  TConexoesPacote &FConexoes;
  TRelatorProgresso &FProgresso;
  Platform::ICancellation &FCancelamento;
};
