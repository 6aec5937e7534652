// The raw sweep: the SYNs of the whole range go out from one raw socket at a steady
// pace and the answers come back on another, so no descriptor is held per address and
// a range of any size takes about one time-out. The kernel answers each SYN-ACK with a
// reset (no socket of ours owns the port), so nothing stays open on the servers; the
// addresses that answered then get an ordinary connection attempt, which decides their
// result exactly as the connect sweep would. An address that answers nothing by its
// time-out is not accepted; one that resets is not accepted at once.
//
// A SYN written by hand needs the source address the kernel would choose (it is in the
// TCP checksum). Asking the kernel for every address costs more than the sweep itself,
// so the range is cut where any route or rule prefix starts or ends: within a piece all
// addresses take the same route, and two questions (first and last address) tell its
// source. Pieces where that cannot be trusted (multipath routes, answers that differ)
// ask for every address.
#include "Manipulador.h"
#include "posix/Conexoes.h"
#include "posix/Varredura.h"

#include <arpa/inet.h>
#include <linux/filter.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
namespace {
using TClock = std::chrono::steady_clock;

constexpr int RitmoPorMs = 1024;              // SYNs per millisecond at most
constexpr int Rajada = 1024;                  // SYNs that may go at once after a pause
constexpr int LoteEnvio = 64;                 // SYNs per sendmmsg
constexpr int LoteRecepcao = 64;              // packets per recvmmsg
constexpr std::size_t MaximoVivos = 1u << 20; // SYNs awaiting an answer at once
constexpr int EsperaMaximaMs = 50;
constexpr int BufferRecepcao = 8 << 20;
// A SYN holds send-buffer space until the device has sent it: a small buffer makes a
// slow link hold the sweep back (EAGAIN) instead of overflowing the device's queue,
// where SYNs would be lost without a word.
constexpr int BufferEnvio = 256 << 10;
constexpr int TamanhoSyn = 20 + 24; // IP header, TCP header with the MSS option
constexpr std::uint64_t DadosBruto = TConexoes::DadosProprios;

// Prefixes of the IPv4 routes (all tables) or rules, read once through rtnetlink.
struct TPrefixo {
  std::uint32_t Rede = 0;
  int Comprimento = 0;
  bool Multicaminho = false;
};

bool LerPrefixos(std::uint16_t Tipo, std::vector<TPrefixo> &Saida) {
  TDescritor Netlink(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
  if (!Netlink)
    return false;
  struct {
    nlmsghdr Cabecalho;
    rtmsg Mensagem; // a rule's header has the same size and puts the family first too
  } Pedido{};
  Pedido.Cabecalho.nlmsg_len = sizeof(Pedido);
  Pedido.Cabecalho.nlmsg_type = Tipo;
  Pedido.Cabecalho.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  Pedido.Cabecalho.nlmsg_seq = 1;
  Pedido.Mensagem.rtm_family = AF_INET;
  sockaddr_nl Kernel{};
  Kernel.nl_family = AF_NETLINK;
  if (sendto(Netlink.Valor(), &Pedido, sizeof(Pedido), 0, reinterpret_cast<const sockaddr *>(&Kernel),
             sizeof(Kernel)) != ssize_t(sizeof(Pedido)))
    return false;
  std::vector<char> Buffer(1 << 16);
  for (;;) {
    const ssize_t N = recv(Netlink.Valor(), Buffer.data(), Buffer.size(), 0);
    if (N <= 0)
      return false;
    int Resto = int(N);
    for (auto *H = reinterpret_cast<nlmsghdr *>(Buffer.data()); NLMSG_OK(H, Resto);
         H = NLMSG_NEXT(H, Resto)) {
      if (H->nlmsg_type == NLMSG_DONE)
        return true;
      if (H->nlmsg_type == NLMSG_ERROR)
        return false;
      if (H->nlmsg_type != (Tipo == RTM_GETROUTE ? RTM_NEWROUTE : RTM_NEWRULE))
        continue;
      const auto *M = static_cast<const rtmsg *>(NLMSG_DATA(H));
      if (M->rtm_family != AF_INET)
        continue;
      TPrefixo P;
      P.Comprimento = std::min<int>(M->rtm_dst_len, 32);
      int Tamanho = int(RTM_PAYLOAD(H));
      for (auto *A = RTM_RTA(M); RTA_OK(A, Tamanho); A = RTA_NEXT(A, Tamanho)) {
        if (A->rta_type == RTA_DST && RTA_PAYLOAD(A) >= 4) {
          std::uint32_t Rede;
          std::memcpy(&Rede, RTA_DATA(A), 4);
          P.Rede = ntohl(Rede);
        } else if (Tipo == RTM_GETROUTE && A->rta_type == RTA_MULTIPATH)
          P.Multicaminho = true;
      }
      if (P.Comprimento > 0)
        P.Rede &= ~std::uint32_t(0) << (32 - P.Comprimento);
      Saida.push_back(P);
    }
  }
}

std::uint64_t Inicio(const TPrefixo &P) { return P.Rede; }
std::uint64_t Fim(const TPrefixo &P) {
  return std::uint64_t(P.Rede) + (std::uint64_t(1) << (32 - P.Comprimento));
}

// The SYN's sequence number names the address it went to, so that answers to another
// sweep (or forged ones) are told apart.
class TAssinatura {
public:
  TAssinatura() {
    if (getrandom(&FChave, sizeof(FChave), 0) != ssize_t(sizeof(FChave)))
      FChave = std::uint64_t(TClock::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ull;
  }
  std::uint32_t Sequencia(std::uint32_t Numero) const {
    std::uint64_t X = (std::uint64_t(Numero) ^ FChave) * 0xBF58476D1CE4E5B9ull;
    X ^= X >> 31;
    X *= 0x94D049BB133111EBull;
    return std::uint32_t(X ^ (X >> 29));
  }

private:
  std::uint64_t FChave = 0;
};

std::uint16_t SomaVerificacao(std::uint32_t Soma) {
  while (Soma >> 16)
    Soma = (Soma & 0xFFFF) + (Soma >> 16);
  return std::uint16_t(~Soma);
}

std::uint32_t Somar(const std::uint8_t *Dados, std::size_t Tamanho, std::uint32_t Soma = 0) {
  for (std::size_t I = 0; I + 1 < Tamanho; I += 2)
    Soma += std::uint32_t(Dados[I] << 8 | Dados[I + 1]);
  if (Tamanho % 2)
    Soma += std::uint32_t(Dados[Tamanho - 1] << 8);
  return Soma;
}

void Escrever16(std::uint8_t *P, std::uint16_t V) {
  P[0] = std::uint8_t(V >> 8);
  P[1] = std::uint8_t(V);
}
void Escrever32(std::uint8_t *P, std::uint32_t V) {
  Escrever16(P, std::uint16_t(V >> 16));
  Escrever16(P + 2, std::uint16_t(V));
}
std::uint16_t Ler16(const std::uint8_t *P) { return std::uint16_t(P[0] << 8 | P[1]); }
std::uint32_t Ler32(const std::uint8_t *P) { return std::uint32_t(Ler16(P)) << 16 | Ler16(P + 2); }

class TVarreduraBruta {
public:
  TVarreduraBruta(const TAddressRange &Faixa, const TSweepOptions &Opcoes, const TSweepResult &AoTerminar)
      : FFaixa(Faixa), FOpcoes(Opcoes), FAoTerminar(AoTerminar),
        FTotal(std::min<std::uint64_t>(Faixa.Count, (std::uint64_t(1) << 32) - Faixa.First)) {}

  ~TVarreduraBruta() = default;

  // Everything that can refuse happens here, before any result.
  bool Preparar() {
    // IPPROTO_RAW: a socket that only sends, with our own IP header; neither the
    // packets of this machine nor ICMP errors are copied to it.
    FEnvio =
        std::make_unique<TDescritor>(socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_RAW));
    if (!*FEnvio)
      return false; // no CAP_NET_RAW
    FRecepcao =
        std::make_unique<TDescritor>(socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    FPorta = std::make_unique<TDescritor>(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    FRotas = std::make_unique<TDescritor>(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    FEpoll = std::make_unique<TDescritor>(epoll_create1(EPOLL_CLOEXEC));
    if (!*FRecepcao || !*FPorta || !*FRotas || !*FEpoll)
      return false;
    // The source port stays bound (not listening) to a socket of ours for the whole
    // sweep: no connection of this machine uses it meanwhile, and the kernel resets
    // the SYN-ACKs that arrive on it.
    sockaddr_in Local{};
    Local.sin_family = AF_INET;
    socklen_t Tamanho = sizeof(Local);
    if (bind(FPorta->Valor(), reinterpret_cast<const sockaddr *>(&Local), sizeof(Local)) != 0 ||
        getsockname(FPorta->Valor(), reinterpret_cast<sockaddr *>(&Local), &Tamanho) != 0)
      return false;
    FPortaOrigem = ntohs(Local.sin_port);

    const int Um = 1;
    // IP_RECVERR makes a full device queue an error (ENOBUFS) instead of a silent loss.
    if (setsockopt(FEnvio->Valor(), IPPROTO_IP, IP_RECVERR, &Um, sizeof(Um)) != 0)
      return false;
    setsockopt(FEnvio->Valor(), SOL_SOCKET, SO_SNDBUF, &BufferEnvio, sizeof(BufferEnvio));
    // The receiving socket keeps first fragments from the swept port to our source port.
    sock_filter Respostas[] = {
        BPF_STMT(BPF_LD | BPF_H | BPF_ABS, 6),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, 0x1FFF, 4, 0),
        BPF_STMT(BPF_LDX | BPF_B | BPF_MSH, 0),
        BPF_STMT(BPF_LD | BPF_W | BPF_IND, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(FOpcoes.Port) << 16 | FPortaOrigem, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0xFFFF),
        BPF_STMT(BPF_RET | BPF_K, 0),
    };
    sock_fprog ProgramaRespostas{sizeof(Respostas) / sizeof(Respostas[0]), Respostas};
    if (setsockopt(FRecepcao->Valor(), SOL_SOCKET, SO_ATTACH_FILTER, &ProgramaRespostas,
                   sizeof(ProgramaRespostas)) != 0)
      return false;
    // Answers lost to a full queue would be servers missed: the count of drops tells.
    if (setsockopt(FRecepcao->Valor(), SOL_SOCKET, SO_RXQ_OVFL, &Um, sizeof(Um)) != 0)
      return false;
    if (setsockopt(FRecepcao->Valor(), SOL_SOCKET, SO_RCVBUFFORCE, &BufferRecepcao, sizeof(BufferRecepcao)) !=
        0)
      setsockopt(FRecepcao->Valor(), SOL_SOCKET, SO_RCVBUF, &BufferRecepcao, sizeof(BufferRecepcao));
    // Packets that came before the filter was in place.
    std::array<std::uint8_t, 128> Lixo;
    while (recv(FRecepcao->Valor(), Lixo.data(), Lixo.size(), MSG_DONTWAIT) >= 0) {
    }
    // Drops of those do not count.
    std::uint32_t Memoria[SK_MEMINFO_VARS] = {};
    socklen_t TamanhoMemoria = sizeof(Memoria);
    if (getsockopt(FRecepcao->Valor(), SOL_SOCKET, SO_MEMINFO, Memoria, &TamanhoMemoria) == 0)
      FPerdidosAntes = Memoria[SK_MEMINFO_DROPS];

    epoll_event Evento{};
    Evento.events = EPOLLIN;
    Evento.data.u64 = DadosBruto;
    if (epoll_ctl(FEpoll->Valor(), EPOLL_CTL_ADD, FRecepcao->Valor(), &Evento) != 0)
      return false;
    LerCortes();
    FConexoes.emplace(FOpcoes, FAoTerminar, FEpoll->Valor());
    return true;
  }

  bool Falhou() const { return FFalhou; }

  void Executar(ICancellation &Cancelamento) {
    FInicio = TClock::now();
    for (;;) {
      if (Cancelamento.IsCancelled())
        return; // what is in flight is abandoned without a result
      if (!FFalhou)
        Enviar();
      Conectar();
      if (FCursor >= FTotal && FVivos.empty() && FAConectar.empty() && FConexoes->EmVoo() == 0)
        return;
      epoll_event Eventos[256];
      const int N = epoll_wait(FEpoll->Valor(), Eventos, 256, Espera());
      for (int I = 0; I < N; ++I) {
        if (Eventos[I].data.u64 == DadosBruto)
          Receber();
        else
          FConexoes->Evento(Eventos[I].data.u64);
      }
      Expirar();
      FConexoes->Expirar();
    }
  }

private:
  enum class TEstado : std::uint8_t { Aguardando, Concluido };
  struct TVivo {
    TClock::time_point Limite;
    TEstado Estado;
  };
  enum class TModoOrigem { Fixa, Destino, PorEndereco };

  std::uint32_t Numero(std::uint64_t Index) const { return std::uint32_t(FFaixa.First + Index); }

  void LerCortes() {
    std::vector<TPrefixo> Prefixos;
    if (!LerPrefixos(RTM_GETROUTE, Prefixos) || !LerPrefixos(RTM_GETRULE, Prefixos)) {
      FSemCortes = true; // every address asks the kernel
      return;
    }
    const std::uint64_t Primeiro = FFaixa.First, Ultimo = FFaixa.First + FTotal;
    for (const TPrefixo &P : Prefixos) {
      for (const std::uint64_t Corte : {Inicio(P), Fim(P)})
        if (Corte > Primeiro && Corte < Ultimo)
          FCortes.push_back(Corte);
      if (P.Multicaminho)
        FMulticaminho.push_back(P);
    }
    std::sort(FCortes.begin(), FCortes.end());
    FCortes.erase(std::unique(FCortes.begin(), FCortes.end()), FCortes.end());
  }

  // The source address the kernel chooses towards Destino, as a connection would.
  std::optional<std::uint32_t> PerguntarOrigem(std::uint32_t Destino) {
    sockaddr_in Para{};
    Para.sin_family = AF_INET;
    Para.sin_port = htons(FOpcoes.Port);
    Para.sin_addr.s_addr = htonl(Destino);
    if (connect(FRotas->Valor(), reinterpret_cast<const sockaddr *>(&Para), sizeof(Para)) != 0)
      return std::nullopt;
    sockaddr_in De{};
    socklen_t Tamanho = sizeof(De);
    if (getsockname(FRotas->Valor(), reinterpret_cast<sockaddr *>(&De), &Tamanho) != 0 ||
        De.sin_addr.s_addr == 0)
      return std::nullopt;
    return ntohl(De.sin_addr.s_addr);
  }

  void EntrarNoTrecho(std::uint64_t Index) {
    const std::uint64_t N = FFaixa.First + Index;
    const auto Corte = std::upper_bound(FCortes.begin(), FCortes.end(), N);
    FFimTrecho = (Corte == FCortes.end() ? FFaixa.First + FTotal : *Corte) - FFaixa.First;
    FModo = TModoOrigem::PorEndereco;
    if (FSemCortes) {
      FFimTrecho = FTotal;
      return;
    }
    for (const TPrefixo &P : FMulticaminho)
      if (N >= Inicio(P) && N < Fim(P))
        return;
    const std::uint32_t Primeiro = Numero(Index), Ultimo = Numero(FFimTrecho - 1);
    const auto OrigemPrimeiro = PerguntarOrigem(Primeiro);
    const auto OrigemUltimo = Primeiro == Ultimo ? OrigemPrimeiro : PerguntarOrigem(Ultimo);
    if (!OrigemPrimeiro || !OrigemUltimo)
      return;
    if (*OrigemPrimeiro == *OrigemUltimo) {
      FModo = TModoOrigem::Fixa;
      FOrigem = *OrigemPrimeiro;
    } else if (*OrigemPrimeiro == Primeiro && *OrigemUltimo == Ultimo)
      FModo = TModoOrigem::Destino; // a local route without a preferred source
  }

  std::optional<std::uint32_t> Origem(std::uint64_t Index) {
    if (Index >= FFimTrecho || Index < FInicioTrecho) {
      FInicioTrecho = Index;
      EntrarNoTrecho(Index);
    }
    switch (FModo) {
    case TModoOrigem::Fixa:
      return FOrigem;
    case TModoOrigem::Destino:
      return Numero(Index);
    case TModoOrigem::PorEndereco:
      break;
    }
    return PerguntarOrigem(Numero(Index));
  }

  void MontarSyn(std::uint8_t *P, std::uint32_t De, std::uint32_t Para) const {
    std::memset(P, 0, TamanhoSyn);
    P[0] = 0x45;
    Escrever16(P + 2, TamanhoSyn);
    P[8] = 64; // TTL; identification and header checksum are the kernel's
    P[9] = IPPROTO_TCP;
    Escrever32(P + 12, De);
    Escrever32(P + 16, Para);
    std::uint8_t *T = P + 20;
    Escrever16(T, FPortaOrigem);
    Escrever16(T + 2, FOpcoes.Port);
    Escrever32(T + 4, FAssinatura.Sequencia(Para));
    T[12] = 6 << 4; // header of six words
    T[13] = 0x02;   // SYN
    Escrever16(T + 14, 64240);
    T[20] = 2; // MSS 1460
    T[21] = 4;
    Escrever16(T + 22, 1460);
    std::uint32_t Soma = Somar(P + 12, 8); // pseudo-header: addresses, protocol, length
    Soma += IPPROTO_TCP + (TamanhoSyn - 20);
    Escrever16(T + 16, SomaVerificacao(Somar(T, TamanhoSyn - 20, Soma)));
  }

  // Marks the next address of the cursor concluded (its result given or handed on).
  void AvancarConcluido() {
    FVivos.push_back({TClock::now(), TEstado::Concluido});
    ++FCursor;
  }

  void Enviar() {
    const auto Decorrido =
        std::chrono::duration_cast<std::chrono::microseconds>(TClock::now() - FInicio).count();
    const std::uint64_t Permitidos = std::uint64_t(Decorrido) * RitmoPorMs / 1000 + Rajada;
    while (FCursor < FTotal && FEnviados < Permitidos && FVivos.size() < MaximoVivos) {
      std::array<std::array<std::uint8_t, TamanhoSyn>, LoteEnvio> Pacotes;
      std::array<sockaddr_in, LoteEnvio> Destinos{};
      std::array<iovec, LoteEnvio> Partes;
      std::array<mmsghdr, LoteEnvio> Mensagens{};
      int Lote = 0;
      const auto Limite = std::min<std::uint64_t>(LoteEnvio, Permitidos - FEnviados);
      while (std::uint64_t(Lote) < Limite && FCursor + Lote < FTotal) {
        const std::uint64_t Index = FCursor + Lote;
        const std::uint32_t Para = Numero(Index);
        std::optional<std::uint32_t> De;
        // 0.0.0.0/8 would reach this machine: no attempt. Multicast and reserved
        // addresses, and those without a route, get the connection attempt, which
        // fails or succeeds exactly as in the connect sweep.
        if ((Para >> 24) != 0 && Para < 0xE0000000u)
          De = Origem(Index);
        if (!De) {
          if (Lote > 0)
            break;
          AvancarConcluido();
          if ((Para >> 24) == 0)
            FAoTerminar(Index, false);
          else
            FAConectar.push_back(Index);
          continue;
        }
        MontarSyn(Pacotes[Lote].data(), *De, Para);
        Destinos[Lote].sin_family = AF_INET;
        Destinos[Lote].sin_addr.s_addr = htonl(Para);
        Partes[Lote] = {Pacotes[Lote].data(), TamanhoSyn};
        Mensagens[Lote].msg_hdr.msg_name = &Destinos[Lote];
        Mensagens[Lote].msg_hdr.msg_namelen = sizeof(sockaddr_in);
        Mensagens[Lote].msg_hdr.msg_iov = &Partes[Lote];
        Mensagens[Lote].msg_hdr.msg_iovlen = 1;
        ++Lote;
      }
      if (Lote == 0)
        continue;
      const int N = sendmmsg(FEnvio->Valor(), Mensagens.data(), unsigned(Lote), 0);
      if (N < 0) {
        const int Erro = errno;
        if (Erro == ENOBUFS || Erro == EAGAIN || Erro == ENOMEM || Erro == EINTR)
          return; // the queue is full: the same SYN goes again at the next turn
        // This address cannot take a SYN (a firewall of this machine, no route): the
        // connection attempt decides it.
        AvancarConcluido();
        FAConectar.push_back(FCursor - 1);
        continue;
      }
      const auto Limite2 = TClock::now() + std::chrono::milliseconds(FOpcoes.TimeOutMs);
      for (int I = 0; I < N; ++I)
        FVivos.push_back({Limite2, TEstado::Aguardando});
      FCursor += std::uint64_t(N);
      FEnviados += std::uint64_t(N);
    }
  }

  void Receber() {
    constexpr std::size_t Tamanho = 96;
    std::array<std::array<std::uint8_t, Tamanho>, LoteRecepcao> Pacotes;
    std::array<iovec, LoteRecepcao> Partes;
    std::array<std::array<char, CMSG_SPACE(sizeof(std::uint32_t))>, LoteRecepcao> Controles;
    std::array<mmsghdr, LoteRecepcao> Mensagens;
    int ErrosSeguidos = 0;
    for (;;) {
      for (int I = 0; I < LoteRecepcao; ++I) {
        Partes[I] = {Pacotes[I].data(), Tamanho};
        Mensagens[I] = {};
        Mensagens[I].msg_hdr.msg_iov = &Partes[I];
        Mensagens[I].msg_hdr.msg_iovlen = 1;
        Mensagens[I].msg_hdr.msg_control = Controles[I].data();
        Mensagens[I].msg_hdr.msg_controllen = Controles[I].size();
      }
      const int N = recvmmsg(FRecepcao->Valor(), Mensagens.data(), LoteRecepcao, MSG_DONTWAIT, nullptr);
      if (N < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
          return;
        // ICMP errors about the SYNs surface here once each; a socket that gives
        // nothing but errors has failed.
        if (++ErrosSeguidos > 64) {
          Falhar();
          return;
        }
        continue;
      }
      ErrosSeguidos = 0;
      for (int I = 0; I < N; ++I) {
        for (cmsghdr *C = CMSG_FIRSTHDR(&Mensagens[I].msg_hdr); C; C = CMSG_NXTHDR(&Mensagens[I].msg_hdr, C))
          if (C->cmsg_level == SOL_SOCKET && C->cmsg_type == SO_RXQ_OVFL) {
            std::uint32_t Perdidos = 0;
            std::memcpy(&Perdidos, CMSG_DATA(C), sizeof(Perdidos));
            if (Perdidos > FPerdidosAntes) {
              Falhar(); // some answer was lost: which one is unknown
              return;
            }
          }
        Resposta(Pacotes[I].data(), std::min<std::size_t>(Mensagens[I].msg_len, Tamanho));
      }
      if (N < LoteRecepcao)
        return;
    }
  }

  void Resposta(const std::uint8_t *P, std::size_t Tamanho) {
    if (Tamanho < 20 || (P[0] >> 4) != 4 || P[9] != IPPROTO_TCP)
      return;
    const std::size_t Cabecalho = std::size_t(P[0] & 0x0F) * 4;
    if (Cabecalho < 20 || Tamanho < Cabecalho + 14)
      return;
    const std::uint8_t *T = P + Cabecalho;
    const std::uint32_t De = Ler32(P + 12);
    if (Ler16(T) != FOpcoes.Port || Ler16(T + 2) != FPortaOrigem)
      return;
    if (De < FFaixa.First || std::uint64_t(De - FFaixa.First) >= FCursor)
      return;
    const std::uint64_t Index = De - FFaixa.First;
    if (Index < FPrimeiroVivo)
      return;
    TVivo &Vivo = FVivos[Index - FPrimeiroVivo];
    const std::uint8_t Sinais = T[13];
    constexpr std::uint8_t Syn = 0x02, Rst = 0x04, Ack = 0x10;
    if (Vivo.Estado != TEstado::Aguardando || !(Sinais & Ack) ||
        Ler32(T + 8) != FAssinatura.Sequencia(De) + 1)
      return;
    if ((Sinais & (Syn | Rst)) == Syn) {
      Vivo.Estado = TEstado::Concluido;
      FAConectar.push_back(Index);
    } else if (Sinais & Rst) {
      Vivo.Estado = TEstado::Concluido;
      FAoTerminar(Index, false); // refused, as a connection would be at once
    }
  }

  // The raw socket can no longer be trusted: the addresses still waiting for an answer,
  // and the rest of the range, go to connection attempts.
  void Falhar() {
    FFalhou = true;
    for (std::size_t I = 0; I < FVivos.size(); ++I)
      if (FVivos[I].Estado == TEstado::Aguardando)
        FAConectar.push_back(FPrimeiroVivo + I);
    FPrimeiroVivo += FVivos.size();
    FVivos.clear();
    epoll_ctl(FEpoll->Valor(), EPOLL_CTL_DEL, FRecepcao->Valor(), nullptr);
  }

  void Conectar() {
    for (;;) {
      if (!FConexoes->Livre())
        return;
      if (FAConectar.empty()) {
        if (!FFalhou || FCursor >= FTotal)
          return;
        const std::uint64_t Index = FCursor++;
        FPrimeiroVivo = FCursor;
        if ((Numero(Index) >> 24) == 0)
          FAoTerminar(Index, false);
        else
          FAConectar.push_back(Index);
        continue;
      }
      const std::uint64_t Index = FAConectar.front();
      if (!FConexoes->Iniciar(Index, Numero(Index)))
        return; // out of descriptors: wait for attempts to end
      FAConectar.pop_front();
    }
  }

  void Expirar() {
    const TClock::time_point Agora = TClock::now();
    // Concluded addresses leave as soon as nothing older waits, so that the sweep ends
    // with its last answer.
    while (!FVivos.empty() &&
           (FVivos.front().Estado == TEstado::Concluido || FVivos.front().Limite <= Agora)) {
      const bool SemResposta = FVivos.front().Estado == TEstado::Aguardando;
      FVivos.pop_front();
      const std::uint64_t Index = FPrimeiroVivo++;
      if (SemResposta)
        FAoTerminar(Index, false);
    }
  }

  int Espera() const {
    if (!FAConectar.empty() && FConexoes->Livre())
      return 0;
    if (!FFalhou && FCursor < FTotal && FVivos.size() < MaximoVivos)
      return 1; // the pace allows more SYNs within a millisecond
    int Ms = FConexoes->EsperaMs(EsperaMaximaMs);
    if (!FVivos.empty()) {
      const auto Falta =
          std::chrono::duration_cast<std::chrono::milliseconds>(FVivos.front().Limite - TClock::now())
              .count();
      Ms = std::min<int>(Ms, int(std::clamp<std::int64_t>(Falta + 1, 0, EsperaMaximaMs)));
    }
    return Ms;
  }

  const TAddressRange &FFaixa;
  const TSweepOptions &FOpcoes;
  const TSweepResult &FAoTerminar;
  const std::uint64_t FTotal;
  std::unique_ptr<TDescritor> FEnvio, FRecepcao, FPorta, FRotas, FEpoll;
  std::optional<TConexoes> FConexoes; // declared after the epoll it uses, so it goes first
  std::uint16_t FPortaOrigem = 0;
  std::uint32_t FPerdidosAntes = 0;
  TAssinatura FAssinatura;
  TClock::time_point FInicio;

  std::vector<std::uint64_t> FCortes; // address numbers where a route or rule prefix starts or ends
  std::vector<TPrefixo> FMulticaminho;
  bool FSemCortes = false;
  std::uint64_t FInicioTrecho = 1, FFimTrecho = 0; // the piece of the range being sent
  TModoOrigem FModo = TModoOrigem::PorEndereco;
  std::uint32_t FOrigem = 0;

  std::uint64_t FCursor = 0;   // next address to send
  std::uint64_t FEnviados = 0; // SYNs that went out
  std::deque<TVivo> FVivos;    // addresses FPrimeiroVivo .. FCursor - 1, in order
  std::uint64_t FPrimeiroVivo = 0;
  std::deque<std::uint64_t> FAConectar; // they answered, or a SYN could not tell
  bool FFalhou = false;
};
} // namespace

bool SweepWithRawSocket(const TAddressRange &Range, const TSweepOptions &Options, ICancellation &Cancel,
                        const TSweepResult &OnResult, bool *HandedOver) {
  TVarreduraBruta Varredura(Range, Options, OnResult);
  if (!Varredura.Preparar())
    return false;
  Varredura.Executar(Cancel);
  if (HandedOver)
    *HandedOver = Varredura.Falhou();
  return true;
}

} // namespace Platform
