// The thin layer between TDatabase and MariaDB Connector/C: library start, connecting,
// running a statement (plain or prepared) and turning column data into QVariants.
// Every failure raises EDAError with the library's error number and text.
#pragma once

#include "Service/ConnectionParam.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <mysql.h>
#include <vector>

namespace MariaDb {

// What a statement gave back: a result set (TemResultado) or an affected-row count.
struct TResultado {
  bool TemResultado = false;
  QStringList Nomes;
  std::vector<std::vector<QVariant>> Linhas;
  qint64 Afetadas = 0;
};

// Starts the client library once per process and arranges the per-thread clean-up.
void IniciarBiblioteca();

[[noreturn]] void Falhar(MYSQL *Handle);
[[noreturn]] void Falhar(MYSQL_STMT *Stmt);

// A connection over TCP with the parameters' time-out, utf8mb4 and no local files.
MYSQL *Conectar(const IConnectionParam &Param);

// Runs Sql as it stands (text protocol).
TResultado Executar(MYSQL *Handle, const QString &Sql);
// Runs Sql (text protocol) with the rows read one at a time, and hands the first column
// of the first row to Receber from the library's own buffer; false when there is none.
bool LerPrimeiroValor(MYSQL *Handle, const QString &Sql,
                      const std::function<void(const char *Dados, qint64 Tamanho)> &Receber);
// Runs Sql as a prepared statement, its ":name" markers bound to Params in order.
TResultado Executar(MYSQL *Handle, const QString &Sql, const QVariantList &Params);

// A column value as delivered: Dados is null for SQL NULL.
QVariant Valor(const MYSQL_FIELD &Campo, const char *Dados, unsigned long Tamanho);

} // namespace MariaDb
