// The installation log table of the store's database: created on the first save.
#include "Service/Database.h"
#include "Types/InstallLog.h"

namespace {

// log_id numbers itself, but the primary key starts with filial_id, so a row is identified by the
// pair. usuario_tolv receives the S or N that SaveLog writes.
const char *const SqlCriarLog = "CREATE TABLE didizuruvi_vidaveve_log (\n"
                                "  filial_id INT(11) NOT NULL DEFAULT 0,\n"
                                "  log_id BIGINT(20) NOT NULL AUTO_INCREMENT,\n"
                                "  usuario_id INT(11) NULL DEFAULT 0,\n"
                                "  usuario_nome VARCHAR(60) NULL DEFAULT NULL,\n"
                                "  usuario_tolv CHAR(1) NULL DEFAULT \"N\",\n"
                                "  computador VARCHAR(50) NULL DEFAULT NULL,\n"
                                "  data_hora DATETIME NULL DEFAULT NULL,\n"
                                "  tipo_instalacao CHAR(1) NULL DEFAULT \"L\",\n"
                                "  flags_instalacao VARCHAR(10) NULL DEFAULT \"BCR\",\n"
                                "  PRIMARY KEY (filial_id, log_id),\n"
                                "  KEY idx_log_id (log_id, filial_id)\n"
                                ")";

// log_id is left out so the server assigns it. The eight placeholders are bound in the order they
// appear here, which is the order of SaveLog's list.
const char *const SqlInserirLog =
    "INSERT INTO didizuruvi_vidaveve_log (filial_id, usuario_id, usuario_nome, usuario_tolv, computador, "
    "data_hora, tipo_instalacao, flags_instalacao) VALUES (:filial_id, :usuario_id, :usuario_nome, "
    ":usuario_tolv, :computador, :data_hora, :tipo_instalacao, :flags_instalacao)";

} // namespace

void TDatabase::CreateTableLog(TConnection &Conn) { ExecuteSql(Conn, QString::fromLatin1(SqlCriarLog)); }

void TDatabase::SaveLog(TConnection &Conn, IInstallLog &InstallLog) {
  // SHOW TABLES LIKE gives one row when the table exists, so an empty result marks the first save
  // on this database.
  if (!GetExists(Conn, QStringLiteral("SHOW TABLES LIKE \"didizuruvi_vidaveve_log\"")))
    CreateTableLog(Conn);
  const QString UsuarioTolv = InstallLog.GetUsuarioTolv() ? QStringLiteral("S") : QStringLiteral("N");
  ExecuteSql(Conn, QString::fromLatin1(SqlInserirLog),
             {InstallLog.GetFilialId(), InstallLog.GetUsuarioId(), InstallLog.GetUsuarioNome(), UsuarioTolv,
              InstallLog.GetComputador(), InstallLog.GetDataHora(), InstallLog.GetTipoInstalacao(),
              InstallLog.GetFlags()});
  // The server keeps LAST_INSERT_ID per connection, so it must be read on the connection that ran
  // the insert. It comes back through text into an int.
  InstallLog.SetLogId(GetValue(Conn, QStringLiteral("select LAST_INSERT_ID()")).toString().toInt());
}
