// The socket calls the test helpers share on both systems (Winsock on Windows).
#pragma once

#include "support/Listeners.h"

#include <QString>
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace SocketsTeste {

#ifdef _WIN32
using TNativo = SOCKET;
#else
using TNativo = int;
#endif
// The native handle of a test socket, for the calls of either system.
inline TNativo Nativo(TSocketTeste S) { return TNativo(S); }

TSocketTeste NovoSocket();
void Fechar(TSocketTeste S);
void Encerrar(TSocketTeste S); // both directions, without closing
std::string UltimoErro();
sockaddr_in Endereco(const QString &Texto, std::uint16_t Porta);
void ReusarEndereco(TSocketTeste S);
bool Ligar(TSocketTeste S, const sockaddr_in &A);
bool Conectar(TSocketTeste S, const sockaddr_in &A);
std::uint16_t PortaLocal(TSocketTeste S);
bool Escutar(TSocketTeste S, int Fila);
// A connection waiting on S when one comes within Ms milliseconds; -1 otherwise.
TSocketTeste Aceitar(TSocketTeste S, int Ms);
// True when S has something to read (or was closed) within Ms milliseconds.
bool Pronto(TSocketTeste S, int Ms);
// What recv and send answer: bytes, 0 at the end, negative on failure.
int Receber(TSocketTeste S, char *Dados, int Tamanho);
int Enviar(TSocketTeste S, const char *Dados, int Tamanho);

} // namespace SocketsTeste
