// The statements of the installation log table didizuruvi_vidaveve_log, which
// TDatabase::SaveLog runs with the values of an IInstallLog.
#pragma once

class TInstallLogSql {
public:
  TInstallLogSql() = delete;

  static constexpr const char *ExisteTabela = "SHOW TABLES LIKE \"didizuruvi_vidaveve_log\"";

  static constexpr const char *CriarTabela = "CREATE TABLE didizuruvi_vidaveve_log (\n"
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

  // Parameters bound in this order from the record.
  static constexpr const char *Inserir =
      "INSERT INTO didizuruvi_vidaveve_log (filial_id, usuario_id, usuario_nome, usuario_tolv, computador, "
      "data_hora, tipo_instalacao, flags_instalacao) VALUES (:filial_id, :usuario_id, :usuario_nome, "
      ":usuario_tolv, :computador, :data_hora, :tipo_instalacao, :flags_instalacao)";

  // The number the server gave the row just inserted on this connection.
  static constexpr const char *UltimoLogId = "select LAST_INSERT_ID()";
};
