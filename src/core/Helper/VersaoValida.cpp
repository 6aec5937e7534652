// Whether a store database has the structure the installer works with: a registered
// terminal, or else a live server identification row.
#include "Helper/VersaoValida.h"
#include "Service/Database.h"

bool IsVersaoValida(const TServidor &Server) {
  const TConnectionPtr Conn = TDatabase::GetConnection(
      TConnectionParam::Get(Server.IP, Server.Database, Server.Usuario, Server.Senha));
  if (TDatabase::GetExists(*Conn, QStringLiteral("select mac_address from identificacao_terminais limit 1;")))
    return true;
  return TDatabase::GetExists(
      *Conn, QStringLiteral("select filial_id from identificacao_servidor where apagado = \"N\" limit 1;"));
}
