#include "Service/ServerProbe.h"

#include "Exceptions.h"
#include "Helper/Instalador.h"
#include "Service/Database.h"
#include "Service/Logger.h"
#include "Textos/Texto.h"
#include "Threading/Parallel.h"
#include "Threading/ThreadDaJanela.h"
#include "Threading/ThreadList.h"

#include <atomic>

namespace {
const QString BancoAtualizador = QStringLiteral("atualizador");
constexpr qint32 TimeOutSonda = 1;

// The client library gave up without the server's answer: no connection, no reply in
// time, the connection lost, or no descriptor or memory for it (errors 2000 to 2999).
// A server's own refusal (1xxx) is an answer: the identification did complete.
bool FicouSemResposta(const std::exception &Erro) {
  const auto *E = dynamic_cast<const EDAError *>(&Erro);
  return E && E->ErrorCode() >= 2000 && E->ErrorCode() <= 2999;
}
} // namespace

QString TServerProbe::EstablishConnection(const QString &IP, const QString &DatabaseUsuario,
                                          const QString &DatabaseSenha, bool *SemResposta) {
  TThreadDaJanela::ExigirFora("TServerProbe::EstablishConnection");
  QString Resultado;
  try {
    TConnectionPtr Conn = TDatabase::GetConnection(
        TConnectionParam::Get(IP, BancoAtualizador, DatabaseUsuario, DatabaseSenha, TimeOutSonda));
    Conn->Close();
    Resultado = IP;
  } catch (const std::exception &E) {
    if (SemResposta)
      *SemResposta = FicouSemResposta(E);
  }
  LogEstablishConnection(IP, !Resultado.isEmpty());
  return Resultado;
}

void TServerProbe::LogEstablishConnection(const QString &IP, bool Conectou) {
  LoggerService::Add(QStringLiteral("EstablishConnection: ") + PreencheTxt(IP, QStringLiteral(" "), 15) +
                     QStringLiteral(" = ") + (Conectou ? QStringLiteral("True") : QStringLiteral("False")));
}

TServidores TServerProbe::Get(const QString &Ip, const QString &Usuario, const QString &Senha,
                              const ICancelTokenPtr &CancelToken, bool *Incompleto) {
  bool Falhou = false;
  const QStringList Databases = GetDatabases(Ip, Usuario, Senha, &Falhou);
  std::atomic<bool> AlgumSemResposta{false};
  TThreadList<TServidor> Lista;
  TParallel::For(0, Databases.size() - 1, [&](std::int64_t I, TLoopState &Estado) {
    try {
      CancelToken->CheckCanceled();
      TServidor Servidor;
      bool Esta = false;
      GetDatabaseServidor(Ip, Databases.at(qsizetype(I)), Usuario, Senha, Servidor, &Esta);
      if (Esta)
        AlgumSemResposta = true;
      CancelToken->CheckCanceled();
      if (!Servidor.Database.isEmpty() && Servidor.Tipo != TTipoServidor::tsIndefinido)
        Lista.Add(Servidor);
    } catch (const EOperationCanceled &) {
      Estado.Stop();
    }
  });
  if (Incompleto)
    *Incompleto = Falhou || AlgumSemResposta;
  return Lista.ToArray();
}

QStringList TServerProbe::GetDatabases(const QString &IP, const QString &Usuario, const QString &Senha,
                                       bool *Falhou) {
  QStringList Nomes;
  try {
    TConnectionPtr Conn =
        TDatabase::GetConnection(TConnectionParam::Get(IP, BancoAtualizador, Usuario, Senha));
    TQueryPtr Query = TDatabase::Get(*Conn, QStringLiteral("SHOW DATABASES"));
    for (Query->First(); !Query->Eof(); Query->Next()) {
      const QString Nome = Query->Field(0).toString();
      if (!IsBancoDesconsiderado(Nome))
        Nomes.append(Nome);
    }
  } catch (const std::exception &E) {
    if (Falhou)
      *Falhou = true;
    LoggerService::AddError(QStringLiteral("GetDatabases: ") + IP, E);
  }
  return Nomes;
}

void TServerProbe::GetDatabaseServidor(const QString &DatabaseIP, const QString &DatabaseName,
                                       const QString &DatabaseUsuario, const QString &DatabaseSenha,
                                       TServidor &Servidor, bool *SemResposta) {
  Servidor.Reset();
  try {
    TConnectionPtr Conn = TDatabase::GetConnection(
        TConnectionParam::Get(DatabaseIP, DatabaseName, DatabaseUsuario, DatabaseSenha));
    TQueryPtr Query = TDatabase::Get(*Conn, GetQuery());
    if (!Query->IsEmpty())
      PreencherServidor(*Query, DatabaseIP, DatabaseName, DatabaseUsuario, DatabaseSenha, Servidor);
  } catch (const std::exception &E) {
    Servidor.Reset();
    if (SemResposta)
      *SemResposta = FicouSemResposta(E);
    LogErroIdentificacao(
        QStringLiteral("GetDatabaseServidor: %1|%2|%3")
            .arg(EscaparControles(DatabaseName), DatabaseIP, EscaparControles(DatabaseUsuario)),
        E);
  }
  if (!Servidor.Database.isEmpty())
    LoggerService::Add(QStringLiteral("GetDatabaseServidor: %1|%2|%3")
                           .arg(EscaparControles(DatabaseName), DatabaseIP, TipoEmPalavras(Servidor.Tipo)));
}

void TServerProbe::PreencherServidor(const TQuery &Query, const QString &DatabaseIP,
                                     const QString &DatabaseName, const QString &DatabaseUsuario,
                                     const QString &DatabaseSenha, TServidor &Servidor) {
  Servidor.IP = DatabaseIP;
  Servidor.Database = DatabaseName;
  Servidor.Usuario = DatabaseUsuario;
  Servidor.Senha = DatabaseSenha;
  Servidor.Filial.ID = Query.Field(0).toInt();
  const QString Cnpj = Query.Field(1).toString();
  Servidor.Filial.CNPJ = Cnpj.size() < 14 ? QString(14 - Cnpj.size(), QLatin1Char('0')) + Cnpj : Cnpj;
  Servidor.Filial.Nome = Query.Field(3).toString();
  const QString Tipo = Query.Field(2).toString();
  if (Tipo == QStringLiteral("C") && Servidor.Filial.ID == 1)
    Servidor.Tipo = TTipoServidor::tsEscritorio;
  else if (Tipo == QStringLiteral("L"))
    Servidor.Tipo = TTipoServidor::tsLoja;
  else
    Servidor.Tipo = TTipoServidor::tsIndefinido;
}

void TServerProbe::LogErroIdentificacao(const QString &Cabecalho, const std::exception &E) {
  if (TDatabase::IsTableNotExists(E)) {
    LoggerService::Add(Cabecalho + QStringLiteral("\r\nERROR=ESTRUTURA|MESSAGE=") +
                       JuntarLinhas(ExceptionMessage(E), QStringLiteral(" - ")));
  } else {
    LoggerService::AddError(Cabecalho, E);
  }
}

QString TServerProbe::GetQuery() {
  return QStringLiteral("SELECT identificacao_servidor.filial_id, identificacao_servidor.cnpj_servidor, "
                        "identificacao_servidor.tipo_servidor, filial.psi_nomest FROM identificacao_servidor "
                        "INNER JOIN filial ON filial.filial_id = identificacao_servidor.filial_id");
}

bool TServerProbe::IsBancoDesconsiderado(const QString &Database) {
  return BANCOS_DESCONSIDERADOS.contains(Database, Qt::CaseInsensitive);
}

QString TServerProbe::TipoEmPalavras(TTipoServidor Tipo) {
  switch (Tipo) {
  case TTipoServidor::tsEscritorio:
    return QStringLiteral("ESCRITÓRIO");
  case TTipoServidor::tsLoja:
    return QStringLiteral("LOJA");
  default:
    return QStringLiteral("INDEFINIDO");
  }
}
