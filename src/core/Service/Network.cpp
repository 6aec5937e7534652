/*
 * Implements NetworkService on top of Platform's host name, address and interface queries.
 * GetSearchRange chooses what to probe: the <FaixaIP> tag when it is set, otherwise
 * GetIPRangeCompact. GetIPRangeCompact takes the last resolved address and finds the interface
 * holding it. It derives the host addresses from that interface's network and mask, falling back
 * to the address's first three parts. The list and compact forms of a range share WildCardOf.
 * Dotted-quad conversions go through GetIPToSegments and TIPRange::FormatAddress.
 */
#include "Service/Network.h"

#include "Exceptions.h"
#include "Helper/Configuracao.h"
#include "Service/FaixaIP.h"

#include <Platform.h>

#include <optional>

namespace {
QString Texto(const std::string &Valor) { return QString::fromStdString(Valor); }

// An empty or non-decimal part raises EConvertError.
std::uint8_t ParteDecimal(const QString &Parte) {
  bool Ok = false;
  const int Valor = Parte.toInt(&Ok, 10);
  if (!Ok)
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Parte));
  return std::uint8_t(Valor);
}
// 2^(host bits) - 1, the host bits being the trailing zero bits of the mask; none for
// a mask without any bit set, which has no bounded range.
std::optional<std::uint64_t> WildCardOf(std::uint32_t MaskNumber) {
  // Without this check the loop below would never find a set bit and would never end.
  if (MaskNumber == 0)
    return std::nullopt;
  int MaskBits = 32;
  while ((MaskNumber & 1u) == 0) {
    --MaskBits;
    MaskNumber >>= 1;
  }
  return (std::uint64_t(1) << (32 - MaskBits)) - 1;
}
} // namespace

QString NetworkService::GetIPAddress() {
  const std::vector<std::string> Enderecos = Platform::Get().HostAddresses();
  // When the resolver lists several addresses, only the last is used.
  return Enderecos.empty() ? QString() : Texto(Enderecos.back());
}

QString NetworkService::GetComputerName() { return Texto(Platform::Get().ComputerName()); }

QStringList NetworkService::GetIPRange() { return GetIPRangeCompact().ToStringList(); }

TIPRange NetworkService::GetIPRangeCompact() {
  const QString IPLocal = GetIPAddress();
  // A host that resolves to loopback searches only itself.
  if (IPLocal.compare(QStringLiteral("127.0.0.1"), Qt::CaseInsensitive) == 0)
    return TIPRange::Numbers(0x7F000001u, 1);
  TNetworkInterface Interface;
  // The three-part fallback is also used when the configuration turns the interface range off or
  // when no interface holds the address.
  if (TConfiguracao::NoNetworkIPRange() || !GetNetworkInterfaceByIPAddress(IPLocal, Interface))
    return IPRangeByIPAddress(IPLocal);
  const std::uint32_t Mascara = GetIPToNumber(Interface.SubnetMask);
  // A mask without bits, or with all of them, describes no usable network.
  if (Mascara == 0 || Mascara == 0xFFFFFFFFu)
    return IPRangeByIPAddress(IPLocal);
  return IPRangeByNetwork(Interface.AddrNet, Interface.SubnetMask);
}

TIPRange NetworkService::GetSearchRange() {
  const QString Faixa = TConfiguracao::FaixaIP();
  // A tag made only of blanks counts as absent.
  if (!Faixa.trimmed().isEmpty())
    return ParseFaixaIP(Faixa);
  return GetIPRangeCompact();
}

TIPRange NetworkService::ParseFaixaIP(const QString &FaixaIP) { return TFaixaIP::Parse(FaixaIP); }

bool NetworkService::GetNetworkInterfaces(TNetworkInterfaces &Interfaces) {
  Interfaces.clear();
  const auto Lista = Platform::Get().NetworkInterfaces();
  // An unreadable interface list gives true with Interfaces left empty.
  if (!Lista)
    return true;
  const QString Nome = GetComputerName();
  for (const Platform::TNetInterface &I : *Lista) {
    TNetworkInterface N;
    N.ComputerName = Nome;
    N.AddrIP = GetNumberToIP(I.Address);
    N.SubnetMask = GetNumberToIP(I.Netmask);
    N.AddrNet = GetNumberToIP(I.Address & I.Netmask);
    N.AddrLimitedBroadcast = GetNumberToIP(I.Broadcast);
    N.AddrDirectedBroadcast = GetNumberToIP(~I.Netmask | (I.Address & I.Netmask));
    N.IsInterfaceUp = I.Up;
    N.BroadcastSupport = I.BroadcastSupport;
    N.IsLoopback = I.Loopback;
    Interfaces.append(N);
  }
  return true;
}

bool NetworkService::GetNetworkInterfaceByIPAddress(const QString &IPLocal,
                                                    TNetworkInterface &NetworkInterface) {
  TNetworkInterfaces Interfaces;
  GetNetworkInterfaces(Interfaces);
  for (const TNetworkInterface &I : Interfaces) {
    // Texts are compared, so a match needs the resolver's text to be written as GetNumberToIP
    // writes it. The first matching interface wins.
    if (I.AddrIP.compare(IPLocal, Qt::CaseInsensitive) == 0) {
      NetworkInterface = I;
      return true;
    }
  }
  return false;
}

QStringList NetworkService::GetIPRangeByIPAddress(const QString &IPAddress) {
  return IPRangeByIPAddress(IPAddress).ToStringList();
}

QString NetworkService::GetIPAddressStartRange(const QString &IPAddress) {
  QString Prefixo;
  int Pontos = 0;
  for (const QChar C : IPAddress) {
    Prefixo += C;
    if (C == QLatin1Char('.') && ++Pontos == 3)
      break;
  }
  return Prefixo;
}

QStringList NetworkService::GetIPRangeByNetwork(const QString &NetworkIPAddress, const QString &SubnetMask) {
  const std::uint32_t IPNumber = GetIPToNumber(NetworkIPAddress);
  const auto WildCard = WildCardOf(GetIPToNumber(SubnetMask));
  // A zero mask falls back to the three-part list of the address.
  if (!WildCard)
    return GetIPRangeByIPAddress(NetworkIPAddress);
  QStringList Lista;
  // Host numbers 1 to wildcard-1 leave out the network (0) and the broadcast (the wildcard),
  // giving 254 addresses for a /24.
  for (std::uint64_t I = 1; I < *WildCard; ++I)
    Lista.append(GetNumberToIP(IPNumber | std::uint32_t(I)));
  return Lista;
}

TIPRange NetworkService::IPRangeByIPAddress(const QString &IPAddress) {
  return TIPRange::Prefixed(GetIPAddressStartRange(IPAddress), 256);
}

TIPRange NetworkService::IPRangeByNetwork(const QString &NetworkIPAddress, const QString &SubnetMask) {
  const std::uint32_t IPNumber = GetIPToNumber(NetworkIPAddress);
  const auto WildCard = WildCardOf(GetIPToNumber(SubnetMask));
  if (!WildCard)
    return IPRangeByIPAddress(NetworkIPAddress);
  // A /31 (wildcard 1) or /32 (wildcard 0) has no host between network and broadcast, so the range
  // is empty.
  if (*WildCard < 2)
    return {};
  // The list form ORs each host number into the address; with the host bits of a
  // network address clear that is the same as adding it.
  const std::uint32_t Rede = IPNumber & ~std::uint32_t(*WildCard);
  return TIPRange::Numbers(Rede + 1, *WildCard - 1);
}

TIPSegments NetworkService::GetIPToSegments(const QString &IP) {
  TIPSegments Segmentos;
  QString Resto = IP;
  // Each of the first three parts ends at a dot; a missing dot leaves that part empty, which
  // raises. The fourth part is whatever remains, so "1.2.3.4.5" raises on "4.5".
  for (int Parte = 1; Parte <= 3; ++Parte) {
    const qsizetype Ponto = Resto.indexOf(QLatin1Char('.'));
    Segmentos.Segment(Parte) = ParteDecimal(Ponto < 0 ? QString() : Resto.left(Ponto));
    if (Ponto >= 0)
      Resto.remove(0, Ponto + 1);
  }
  Segmentos.Segment(4) = ParteDecimal(Resto);
  return Segmentos;
}

TIPSegments NetworkService::GetNumberToSegments(std::uint32_t Number) {
  TIPSegments Segmentos;
  for (int Parte = 4; Parte >= 1; --Parte) {
    // The low byte goes to part 4: 0xC0A80114 gives 192, 168, 1, 20.
    Segmentos.Segment(Parte) = std::uint8_t(Number & 0xFF);
    Number >>= 8;
  }
  return Segmentos;
}

std::uint32_t NetworkService::GetIPToNumber(const QString &IP) {
  const TIPSegments Segmentos = GetIPToSegments(IP);
  std::uint32_t Numero = 0;
  for (int Parte = 1; Parte <= 4; ++Parte)
    Numero = (Numero << 8) | Segmentos.Segment(Parte);
  return Numero;
}

QString NetworkService::GetNumberToIP(std::uint32_t Number) { return TIPRange::FormatAddress(Number); }
