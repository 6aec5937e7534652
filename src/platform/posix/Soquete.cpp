#include "Soquete.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Platform::Soquete {

std::optional<std::uint64_t> BytesRecebidos(std::intptr_t Socket) {
  tcp_info Info{};
  socklen_t Tamanho = sizeof(Info);
  // tcpi_bytes_received sits near the end: an older kernel fills less of the record.
  if (Socket < 0 || getsockopt(int(Socket), IPPROTO_TCP, TCP_INFO, &Info, &Tamanho) != 0 ||
      Tamanho < offsetof(tcp_info, tcpi_bytes_received) + sizeof(Info.tcpi_bytes_received))
    return std::nullopt;
  return std::uint64_t(Info.tcpi_bytes_received);
}

void Encerrar(std::intptr_t Socket) {
  if (Socket >= 0)
    shutdown(int(Socket), SHUT_RDWR);
}

} // namespace Platform::Soquete
