#include "Engine/ServidorInformado.h"

#include "Helper/Configuracao.h"
#include "Service/ConnectionParam.h"
#include "Service/Database.h"
#include "Service/Server.h"
#include "Textos/MensagensConexao.h"

TConexaoServidor TServidorInformado::Conectar(const QString &Host) {
  TConexaoServidor C;
  C.Usuario = TConfiguracao::DatabaseUsuario();
  C.Senha = TConfiguracao::DatabaseSenha();
  if (TConnectionParam::PortaInvalida(Host)) {
    C.Falha = TMensagensConexao::Falha(2009, QString());
    return C;
  }
  qint32 Codigo = 0;
  QString Mensagem;
  C.Conectou = TDatabase::TryConnection(
      TConnectionParam::Get(Host, QStringLiteral("atualizador"), C.Usuario, C.Senha), Codigo, Mensagem);
  if (!C.Conectou) {
    C.LoginRecusado = TDatabase::IsAutenticationError(Codigo);
    C.Falha = TMensagensConexao::Falha(Codigo, Mensagem);
  }
  return C;
}

TServidores TServidorInformado::Bancos(const QString &Host, const QString &Usuario, const QString &Senha) {
  return ServerService::GetAllIp(Host, Usuario, Senha);
}

std::optional<TServidor> TServidorInformado::Banco(const TServidores &Bancos, const QString &Nome) {
  for (const TServidor &S : Bancos)
    if (S.Database.compare(Nome, Qt::CaseInsensitive) == 0)
      return S;
  return std::nullopt;
}
