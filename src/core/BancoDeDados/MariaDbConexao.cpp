#include "BancoDeDados/MariaDb.h"
#include "Exceptions.h"

#include <errmsg.h>

#include <QtGlobal>
#include <mutex>

namespace MariaDb {
namespace {

// Frees the library's per-thread state when a thread that used it ends.
struct TFimDeThread {
  ~TFimDeThread() { mysql_thread_end(); }
};

// Longest wait for the server while a statement runs (seconds). Without it a server
// that stops answering without closing the connection (cable pulled, host frozen)
// blocks the caller for good. A minute leaves room for a 1 MiB piece on a slow LAN;
// KAP_DB_IO_TIMEOUT shortens it, for the tests that freeze a server.
unsigned int TempoLimiteLeituraEscrita() {
  constexpr unsigned int Padrao = 60;
  bool Ok = false;
  const int Valor = qEnvironmentVariableIntValue("KAP_DB_IO_TIMEOUT", &Ok);
  return Ok && Valor > 0 ? unsigned(Valor) : Padrao;
}

void Opcoes(MYSQL *Handle, const IConnectionParam &Param) {
  const unsigned int Protocolo = MYSQL_PROTOCOL_TCP;
  mysql_options(Handle, MYSQL_OPT_PROTOCOL, &Protocolo);
  if (Param.GetTimeOut() > 0) {
    const unsigned int TimeOut = unsigned(Param.GetTimeOut());
    mysql_options(Handle, MYSQL_OPT_CONNECT_TIMEOUT, &TimeOut);
  }
  const unsigned int TempoLimite = TempoLimiteLeituraEscrita();
  mysql_options(Handle, MYSQL_OPT_READ_TIMEOUT, &TempoLimite);
  mysql_options(Handle, MYSQL_OPT_WRITE_TIMEOUT, &TempoLimite);
  mysql_options(Handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  const unsigned int SemArquivoLocal = 0;
  mysql_options(Handle, MYSQL_OPT_LOCAL_INFILE, &SemArquivoLocal);
}

// Connector/C reports a failed TCP connect as 2002, the number that MySQL keeps for the
// local socket; over TCP (always, here) MySQL's number for it is 2003.
int CodigoDeConexao(MYSQL *Handle) {
  const int Codigo = int(mysql_errno(Handle));
  return Codigo == CR_CONNECTION_ERROR ? CR_CONN_HOST_ERROR : Codigo;
}

} // namespace

void IniciarBiblioteca() {
  static std::once_flag Iniciada;
  std::call_once(Iniciada, [] {
    if (mysql_library_init(0, nullptr, nullptr) != 0)
      throw EDAError(2000, QStringLiteral("The MariaDB client library could not be started"));
  });
  thread_local TFimDeThread FimDeThread;
  (void)FimDeThread;
}

void Falhar(MYSQL *Handle) {
  throw EDAError(int(mysql_errno(Handle)), QString::fromUtf8(mysql_error(Handle)));
}

void Falhar(MYSQL_STMT *Stmt) {
  throw EDAError(int(mysql_stmt_errno(Stmt)), QString::fromUtf8(mysql_stmt_error(Stmt)));
}

MYSQL *Conectar(const IConnectionParam &Param) {
  IniciarBiblioteca();
  MYSQL *Handle = mysql_init(nullptr);
  if (!Handle)
    throw EDAError(2008, QStringLiteral("MySQL client ran out of memory"));
  Opcoes(Handle, Param);
  const QByteArray Servidor = Param.GetServidor().toUtf8();
  const QByteArray Usuario = Param.GetUsuario().toUtf8();
  const QByteArray Senha = Param.GetSenha().toUtf8();
  const QByteArray Database = Param.GetDatabase().toUtf8();
  if (!mysql_real_connect(Handle, Servidor.constData(), Usuario.constData(), Senha.constData(),
                          Database.isEmpty() ? nullptr : Database.constData(), unsigned(Param.GetPorta()),
                          nullptr, 0)) {
    const EDAError Erro(CodigoDeConexao(Handle), QString::fromUtf8(mysql_error(Handle)));
    mysql_close(Handle);
    throw Erro;
  }
  return Handle;
}

} // namespace MariaDb
