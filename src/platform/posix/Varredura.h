// The address sweep on POSIX. Two ways, the same results: SYNs of the whole range sent
// from one raw socket, then connection attempts only for the addresses that answered
// (needs CAP_NET_RAW); or connection attempts for every address, one descriptor each,
// as many at a time as the open-file limit allows. KAP_VARREDURA=conexao forces the
// second.
#pragma once

#include "Platform.h"

#include <cstdint>

namespace Platform {
// Raises the soft open-file limit to the hard one; returns the soft limit in force.
std::uint64_t RaiseOpenFileLimit();
// Attempts in flight that the open-file limit allows, keeping room for the rest.
int DefaultMaxInFlight();

// True when KAP_VARREDURA asks for the connect sweep.
bool ConnectSweepForced();
// Connection attempts for every address.
void SweepWithConnections(const TAddressRange &Range, const TSweepOptions &Options, ICancellation &Cancel,
                          const TSweepResult &OnResult);
// SYNs from a raw socket; false, with nothing reported, when no raw socket can be used
// (no CAP_NET_RAW, or a step of its preparation failed). Should the raw socket fail
// once under way, the addresses still open go to connection attempts (and HandedOver,
// when given, says so).
bool SweepWithRawSocket(const TAddressRange &Range, const TSweepOptions &Options, ICancellation &Cancel,
                        const TSweepResult &OnResult, bool *HandedOver = nullptr);
} // namespace Platform
