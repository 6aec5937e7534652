/*
 * Works with a server address the user gave. It tries the configured credentials against the
 * address's "atualizador" database and words any failure. It also lists the databases the address
 * serves and picks one of them by name.
 */
#include "Engine/ServidorInformado.h"

#include "Formatos/Crypt.h"
#include "Helper/Configuracao.h"
#include "KapBuildSettings.h"
#include "Service/ConnectionParam.h"
#include "Service/Database.h"
#include "Service/Server.h"
#include "Textos/MensagensConexao.h"

namespace {
// The system's own pair, as opposed to one the tags (or the command line's variable or
// input) gave: a refusal of the latter must not be blamed on the former.
bool CredenciaisPadrao(const TConexaoServidor &C) {
  return C.Usuario == QString::fromUtf8(KapBuildSettings::DatabaseUsuarioPadrao) && C.Senha == SenhaPadrao();
}
} // namespace

TConexaoServidor TServidorInformado::Conectar(const TEnderecoServidor &Endereco) {
  TConexaoServidor C;
  C.Usuario = TConfiguracao::DatabaseUsuario();
  C.Senha = TConfiguracao::DatabaseSenha();
  qint32 Codigo = 0;
  QString Mensagem;
  C.Conectou = TDatabase::TryConnection(
      TConnectionParam::Get(Endereco, QStringLiteral("atualizador"), C.Usuario, C.Senha), Codigo, Mensagem);
  if (!C.Conectou) {
    // A refused login with a pair other than the system's gets its own message, which blames the
    // pair given. Any other failure, including the system pair refused, gets the message built
    // from the server's code and text.
    C.LoginRecusado = TDatabase::IsAutenticationError(Codigo);
    C.Falha = C.LoginRecusado && !CredenciaisPadrao(C) ? TMensagensConexao::CredenciaisInformadasRecusadas
                                                       : TMensagensConexao::Falha(Codigo, Mensagem);
  }
  return C;
}

TServidores TServidorInformado::Bancos(const TEnderecoServidor &Endereco, const QString &Usuario,
                                       const QString &Senha) {
  return ServerService::GetAllIp(Endereco.Texto(), Usuario, Senha);
}

std::optional<TServidor> TServidorInformado::Banco(const TServidores &Bancos, const QString &Nome) {
  // Names are compared ignoring case, and the first match in the list wins.
  for (const TServidor &S : Bancos)
    if (S.Database.compare(Nome, Qt::CaseInsensitive) == 0)
      return S;
  return std::nullopt;
}
