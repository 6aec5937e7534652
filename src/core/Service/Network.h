// Questions about the local machine that server discovery and terminal registration
// ask: computer name, IPv4 address and interfaces, the addresses to search for
// database servers, and conversions between dotted quads and numbers. Stateless;
// every operation may run on any thread.
#pragma once

#include "Types/IPRange.h"
#include "Types/Network.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class NetworkService {
public:
  NetworkService() = delete;

  // The LAST IPv4 address the resolver lists for the host name; empty when the name
  // does not resolve.
  static QString GetIPAddress();
  static QString GetComputerName();
  // The addresses to probe, one text each, ascending.
  static QStringList GetIPRange();
  // The same range without one text per address (a /8 costs nothing).
  static TIPRange GetIPRangeCompact();
  // What the automatic search probes: the <FaixaIP> tag when given (raising
  // EFaixaIPInvalida when it is malformed), otherwise GetIPRangeCompact.
  static TIPRange GetSearchRange();
  // Validates a <FaixaIP> value up front; see Service/FaixaIP.h for the forms.
  static TIPRange ParseFaixaIP(const QString &FaixaIP);

  // False when the interfaces cannot be asked at all; an unreadable list gives true
  // and an empty list.
  static bool GetNetworkInterfaces(TNetworkInterfaces &Interfaces);
  static bool GetNetworkInterfaceByIPAddress(const QString &IPLocal, TNetworkInterface &NetworkInterface);
  static QStringList GetIPRangeByIPAddress(const QString &IPAddress);
  static QString GetIPAddressStartRange(const QString &IPAddress);
  static QStringList GetIPRangeByNetwork(const QString &NetworkIPAddress, const QString &SubnetMask);

  // Compact forms of the two ranges above.
  static TIPRange IPRangeByIPAddress(const QString &IPAddress);
  static TIPRange IPRangeByNetwork(const QString &NetworkIPAddress, const QString &SubnetMask);

  // Conversions; a part that is not a decimal number raises EConvertError.
  static TIPSegments GetIPToSegments(const QString &IP);
  static TIPSegments GetNumberToSegments(std::uint32_t Number);
  static std::uint32_t GetIPToNumber(const QString &IP);
  static QString GetNumberToIP(std::uint32_t Number);
};
