// The rows one installation leaves in the store database, as the command-line
// installation tests of both systems check them.
#pragma once

#include "Service/Database.h"

#include <QString>

namespace LinhasDaInstalacao {

// Checks that the database Banco of the general test server holds one terminal row,
// with this computer's MAC address and name, and one installation log row; returns
// that log row for the caller's own checks, or null (a failure already reported).
TQueryPtr DeUmaInstalacao(const QString &Banco);

} // namespace LinhasDaInstalacao
