// Records of the network address service: the IPv4 interfaces of the machine and the
// four parts of a dotted quad.
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

struct TNetworkInterface {
  QString ComputerName;
  QString AddrIP;
  QString SubnetMask;
  QString AddrNet;               // address AND mask
  QString AddrLimitedBroadcast;  // broadcast address reported by the system
  QString AddrDirectedBroadcast; // (NOT mask) OR network address
  bool IsInterfaceUp = false;
  bool BroadcastSupport = false;
  bool IsLoopback = false;
};

using TNetworkInterfaces = QList<TNetworkInterface>;

// Parts of a dotted quad; Segment(1) is the most significant, Segment(4) the last.
struct TIPSegments {
  std::array<std::uint8_t, 4> Parts{};

  std::uint8_t &Segment(int Index) { return Parts[std::size_t(Index - 1)]; }
  std::uint8_t Segment(int Index) const { return Parts[std::size_t(Index - 1)]; }
  bool operator==(const TIPSegments &) const = default;
};

// Interface flags as the Windows socket library publishes them; the platform layer
// reports the first three as booleans.
namespace WinsockFlags {
constexpr std::uint32_t SIO_GET_INTERFACE_LIST = 0x4004747F;
constexpr std::uint32_t IFF_UP = 1;
constexpr std::uint32_t IFF_BROADCAST = 2;
constexpr std::uint32_t IFF_LOOPBACK = 4;
constexpr std::uint32_t IFF_POINTTOPOINT = 8;
constexpr std::uint32_t IFF_MULTICAST = 16;
} // namespace WinsockFlags
