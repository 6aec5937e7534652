// What the tests of the Windows platform share: a private temporary folder, files
// read and written by their wide names, the loopback test net, listeners.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include "windows/Texto.h"

#include <cstdint>
#include <string>

namespace ApoioWindows {

// Names cross to Win32 as the platform layer converts them.
using Platform::Largo;
using Platform::Utf8;

// A fresh folder under the user's temporary folder, removed with all it holds when
// the object goes. Caminho() ends with a backslash.
class TPastaTemporaria {
public:
  explicit TPastaTemporaria(const std::string &Prefixo = "kap-teste");
  ~TPastaTemporaria();
  TPastaTemporaria(const TPastaTemporaria &) = delete;
  TPastaTemporaria &operator=(const TPastaTemporaria &) = delete;
  const std::string &Caminho() const { return FCaminho; }

private:
  std::string FCaminho;
};

bool GravarArquivo(const std::string &Caminho, const std::string &Bytes);
bool LerArquivo(const std::string &Caminho, std::string &Bytes);
bool Existe(const std::string &Caminho);

// Running under Wine (its ntdll exports wine_get_version).
bool SobWine();

// The loopback test net of this checkout (KAP_TESTDB_NET, "127.0.0" when unset) and
// its address NET.Final in host byte order.
std::string Rede();
std::uint32_t Endereco(int Final);

// A TCP listener on NET.Final. Aceita: completes connections. Silencioso: its queue
// is full, so that further attempts get no answer at all.
class TOuvinte {
public:
  enum TModo { Aceita, Silencioso };
  TOuvinte(int Final, std::uint16_t Porta, TModo Modo);
  ~TOuvinte();
  TOuvinte(const TOuvinte &) = delete;
  TOuvinte &operator=(const TOuvinte &) = delete;
  bool Ok() const { return FSocket != INVALID_SOCKET; }
  std::uint16_t Porta() const { return FPorta; }

private:
  SOCKET FSocket = INVALID_SOCKET;
  SOCKET FEnchimento = INVALID_SOCKET;
  std::uint16_t FPorta = 0;
};

} // namespace ApoioWindows
