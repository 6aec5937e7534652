/*
 * Runs the identification queries against a server: a user lookup by code with an exact password
 * match, and the branch tax number with the server date. Each call opens its own connection.
 */
#include "Service/Autenticacao.h"

#include "Lib/UConfigSistemaKAP.h"
#include "Lib/util.h"
#include "Service/Database.h"

#include <exception>

namespace {

TConnectionPtr Conectar(const TServidor &Servidor) {
  return TDatabase::GetConnection(
      TConnectionParam::Get(Servidor.IP, Servidor.Database, Servidor.Usuario, Servidor.Senha));
}

// Any std::exception, or a value that is not a valid date, falls back to the current clock, which
// keeps its time of day unlike the server's midnight.
QDateTime DataDoServidor(TConnection &Conexao) {
  try {
    const QVariant Valor = TDatabase::GetValue(Conexao, AutenticacaoService::SqlDataServidor);
    const QDate Data = Valor.toDate();
    if (Data.isValid())
      return QDateTime(Data, QTime(0, 0));
  } catch (const std::exception &) {
  }
  return QDateTime::currentDateTime();
}

} // namespace

qint32 AutenticacaoService::CodigoUsuario(const QString &Texto) { return StrToIntDef(Texto, 0); }

bool AutenticacaoService::SenhaInformada(bool SenhaDoDia, const QString &Senha) {
  return !SenhaDoDia || !Senha.trimmed().isEmpty();
}

QString AutenticacaoService::SqlUsuario(qint32 Codigo) {
  return QStringLiteral("SELECT usuario_id, nome, senha FROM usuario WHERE usuario_id = ") +
         QString::number(Codigo) + QStringLiteral(" AND apagado = \"N\" AND status <> \"N\";");
}

bool AutenticacaoService::ValidarUsuario(const TServidor &Servidor, qint32 Codigo, const QString &Senha,
                                         TUsuario &Usuario) {
  Usuario.Reset();
  const TConnectionPtr Conexao = Conectar(Servidor);
  const TQueryPtr Query = TDatabase::Get(*Conexao, SqlUsuario(Codigo));
  // Field 2 is senha in the SELECT's column order. An absent user and a wrong password both give
  // false and leave Usuario reset.
  if (Query->IsEmpty() || Query->Field(2).toString() != Senha)
    return false;
  Usuario.ID = Query->Field(0).toInt();
  Usuario.Nome = Query->Field(1).toString();
  Usuario.Senha = Query->Field(2).toString();
  return true;
}

void AutenticacaoService::RecuperarCNPJData(const TServidor &Servidor, QString &CNPJ, QDateTime &Data) {
  if (!CNPJ.trimmed().isEmpty())
    return;
  const TConnectionPtr Conexao = Conectar(Servidor);
  CNPJ = TDatabase::GetValue(*Conexao, SqlCNPJIdentificacao).toString();
  // The branch lookup runs only when the identification row gives no tax number.
  if (CNPJ.trimmed().isEmpty())
    CNPJ = TDatabase::GetValue(*Conexao, SqlCNPJFilial, {TConfigSistemaKAP::GetCodFisica()}).toString();
  // Data is set only on this path; when CNPJ was already filled, Data keeps the caller's value.
  Data = DataDoServidor(*Conexao);
}
