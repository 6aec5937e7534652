// The demo's databases and package, as scripts/demo makes them ("scripts/demo pacote"),
// loaded into a test server: the demo's package is tested and pictured as it is.
#pragma once

#include <QString>

namespace Demonstracao {

inline const QString Banco = QStringLiteral("loja_demo"); // its store database
constexpr int Usuario = 1;                                // its user, with this password
inline const QString Senha = QStringLiteral("demo");

// Makes the demo's SQL with the script of this checkout (the build folder's libraries)
// and loads it into the test server of Role: "atualizador" and "loja_demo" replaced.
// A failure is a test failure (check HasFatalFailure).
void Carregar(int Role);

} // namespace Demonstracao
