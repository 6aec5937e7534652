// Reading file pieces (LONGBLOB) through TDatabase: the plain query and the prepared
// statement, as the package download reads them, piece by piece.
//
//   bench_leitura_blob HOST SENHA [PIECES] [PIECE_KIB]
//
// HOST must be a loopback test server (see bench/leitura_blob.sh).
#include "Service/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

const QString Banco = QStringLiteral("bench_leitura_blob");

// Throughput in MiB per second from bytes and milliseconds, e.g. 32 MiB in 500 ms gives 64. A 0 ms
// elapsed time gives 0 instead of dividing by zero.
double MiBs(qint64 Bytes, qint64 Ms) {
  return Ms > 0 ? double(Bytes) / (1024.0 * 1024.0) / (double(Ms) / 1000.0) : 0;
}

// Recreates the database from scratch so that rows from an earlier run never count. It then stores
// Pecas copies of one piece as parts 1 to Pecas of executavel_id 1, the keys Ler asks for.
void Preparar(TConnection &Conn, int Pecas, int Tamanho) {
  TDatabase::ExecuteSql(Conn, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Banco));
  TDatabase::ExecuteSql(Conn, QStringLiteral("CREATE DATABASE %1").arg(Banco));
  TDatabase::ExecuteSql(Conn, QStringLiteral("CREATE TABLE %1.executavel_det (executavel_id INT NOT NULL, "
                                             "parte_id INT NOT NULL, binario LONGBLOB, "
                                             "PRIMARY KEY (executavel_id, parte_id))")
                                  .arg(Banco));
  // Every byte is set from its index, so the stored content is the same in every run.
  QByteArray Peca(Tamanho, Qt::Uninitialized);
  for (int I = 0; I < Tamanho; ++I)
    Peca[I] = char((I * 7919) >> 3);
  QElapsedTimer T;
  T.start();
  for (int P = 1; P <= Pecas; ++P)
    TDatabase::ExecuteSql(
        Conn, QStringLiteral("INSERT INTO %1.executavel_det VALUES (1, :parte, :binario)").arg(Banco),
        {P, Peca});
  std::printf("write (prepared)  %4d pieces of %6d KiB: %6lld ms, %7.1f MiB/s\n", Pecas, Tamanho / 1024,
              T.elapsed(), MiBs(qint64(Pecas) * Tamanho, T.elapsed()));
}

void Ler(TConnection &Conn, int Pecas, int Tamanho, bool Preparado) {
  QElapsedTimer T;
  T.start();
  qint64 Total = 0;
  for (int P = 1; P <= Pecas; ++P) {
    // The text ends at "parte_id = " so that each way of reading can append its own key: a
    // placeholder or the literal number.
    const QString Sql = QStringLiteral("SELECT binario FROM %1.executavel_det WHERE executavel_id = 1 AND "
                                       "parte_id = ")
                            .arg(Banco);
    const QVariant V = Preparado ? TDatabase::GetValue(Conn, Sql + QStringLiteral(":p"), {P})
                                 : TDatabase::GetValue(Conn, Sql + QString::number(P));
    // Counts the bytes actually returned. A missing row gives an empty value and adds nothing,
    // which the printed total would show.
    Total += V.toByteArray().size();
  }
  std::printf("read %-12s %4d pieces of %6d KiB: %6lld ms, %7.1f MiB/s (%lld bytes)\n",
              Preparado ? "(prepared)" : "(text)", Pecas, Tamanho / 1024, T.elapsed(),
              MiBs(Total, T.elapsed()), Total);
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication App(argc, argv);
  const QStringList A = App.arguments();
  if (A.size() < 3) {
    std::fprintf(stderr, "usage: bench_leitura_blob HOST SENHA [PIECES] [PIECE_KIB]\n");
    return 2;
  }
  // Defaults to 32 pieces of 1024 KiB. A non-numeric argument becomes 0 through toInt.
  const int Pecas = A.value(3, QStringLiteral("32")).toInt();
  const int Tamanho = A.value(4, QStringLiteral("1024")).toInt() * 1024;
  try {
    TConnectionPtr Conn =
        TDatabase::GetConnection(TConnectionParam::Get(A[1], QString(), QStringLiteral("root"), A[2]));
    Preparar(*Conn, Pecas, Tamanho);
    // Both ways run twice in turn, so each is measured again after the other has already read the
    // same rows.
    for (int Volta = 0; Volta < 2; ++Volta) {
      Ler(*Conn, Pecas, Tamanho, false);
      Ler(*Conn, Pecas, Tamanho, true);
    }
    // Reached only without an exception; otherwise the database stays until the next Preparar
    // drops it.
    TDatabase::ExecuteSql(*Conn, QStringLiteral("DROP DATABASE %1").arg(Banco));
  } catch (const std::exception &E) {
    std::fprintf(stderr, "error: %s\n", E.what());
    // Exit 1 for a failed run, 2 for a wrong command line, 0 for success.
    return 1;
  }
  return 0;
}
