// The throw-away MariaDB servers started by the "testdb" fixture (scripts/testdb).
// Tests take addresses from here, never from a particular machine.
#pragma once

#include "Service/Database.h"

#include <QString>
#include <QStringList>

namespace TestServers {

// Roles of the fixture's servers (tests/CMakeLists.txt starts them).
enum Papel {
  Geral = 1,              // general database tests, identification, installation
  DoisBancos = 2,         // discovery: two store databases plus system databases
  SemAtualizador = 3,     // discovery: no "atualizador" database
  SenhaDiferente = 4,     // refuses the default credentials
  EscritorioEFilialC = 5, // discovery: office server and a "C" server of another branch
  Manual = 6,             // manual server step, spare
  Interrompivel = 7,      // stopped by the tests that need a server going away
};

QString Address(int Role);      // loopback address of that server
QString RootPassword(int Role); // root password it accepts
QString Net();                  // first three parts of the addresses, e.g. "127.0.0"
QString Dir();                  // the fixture's folder (pid files, sockets)
QString DefaultPassword();      // the system's default database password

// A root connection to a server, to database Database ("" for none).
TConnectionPtr Admin(int Role, const QString &Database = QString());
// Drops and creates a database.
void RecreateDatabase(int Role, const QString &Database);
void DropDatabase(int Role, const QString &Database);
// Runs several statements separated by ";" lines (no ";" inside literals).
void ExecuteScript(TConnection &Conn, const QString &Script);

// Whether a test can stop or freeze a server (below): the script that does it runs on
// the build machine, which a Windows test program under Wine cannot wait for.
bool PodeControlar();
// Stops one server, keeping its data (scripts/testdb halt), and starts it again.
// Meant for Interrompivel; a test that halts it resumes it before it ends.
void Parar(int Role);
void Retomar(int Role);
// Freezes one server (SIGSTOP): its connections stay open and nothing is answered,
// like a host that vanished from the network. Descongelar lets it go on.
void Congelar(int Role);
void Descongelar(int Role);

} // namespace TestServers
