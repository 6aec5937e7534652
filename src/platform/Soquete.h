// The TCP socket of a database connection, as a long download watches it: how much has
// arrived, and a way to end a read that waits on it for ever.
#pragma once

#include <cstdint>
#include <optional>

namespace Platform::Soquete {

// Bytes received on the connected TCP socket so far, as the system counts them (the
// data the program has not read yet included); none when the system cannot tell.
std::optional<std::uint64_t> BytesRecebidos(std::intptr_t Socket);

// Ends both directions of the socket without closing it: a read that waits on it in
// another thread returns at once with the connection lost, and the socket's owner closes
// it as usual (closing it here could close a descriptor reused meanwhile).
void Encerrar(std::intptr_t Socket);

} // namespace Platform::Soquete
