/*
 * Builds shared, immutable connection parameters. Every Get that takes a host text goes through
 * New. New parses that text with TEnderecoServidor::Ler into host and port, and the
 * TEnderecoServidor overload then constructs a const TConnectionParam. The four-argument Get fills
 * in TimeOutPadrao.
 */
#include "Service/ConnectionParam.h"

IConnectionParamPtr TConnectionParam::Get(const QString &ServidorNomeOuIPParam, const QString &Database,
                                          const QString &Usuario, const QString &Senha) {
  return New(ServidorNomeOuIPParam, Database, Usuario, Senha, TimeOutPadrao);
}

IConnectionParamPtr TConnectionParam::Get(const QString &ServidorNomeOuIPParam, const QString &Database,
                                          const QString &Usuario, const QString &Senha, qint32 TimeOut) {
  return New(ServidorNomeOuIPParam, Database, Usuario, Senha, TimeOut);
}

IConnectionParamPtr TConnectionParam::New(const QString &ServidorNomeOuIPParam, const QString &Database,
                                          const QString &Usuario, const QString &Senha, qint32 TimeOut) {
  // Calls the TEnderecoServidor overload, not itself: the parsed address selects a different Get.
  return Get(TEnderecoServidor::Ler(ServidorNomeOuIPParam), Database, Usuario, Senha, TimeOut);
}

IConnectionParamPtr TConnectionParam::Get(const TEnderecoServidor &Endereco, const QString &Database,
                                          const QString &Usuario, const QString &Senha, qint32 TimeOut) {
  return std::make_shared<const TConnectionParam>(Endereco, Database, Usuario, Senha, TimeOut);
}

TConnectionParam::TConnectionParam(const TEnderecoServidor &Endereco, const QString &Database,
                                   const QString &Usuario, const QString &Senha, qint32 TimeOut)
    : FServidor(Endereco.Host()), FPorta(Endereco.Porta()), FDatabase(Database), FUsuario(Usuario),
      FSenha(Senha), FTimeOut(TimeOut) {}

QString TConnectionParam::Endereco(const IConnectionParam &Param) {
  // The port appears only when it differs from PortaPadrao: server "srv" on any other port, say
  // 3307, gives "srv:3307".
  return Param.GetPorta() == PortaPadrao
             ? Param.GetServidor()
             : QStringLiteral("%1:%2").arg(Param.GetServidor()).arg(Param.GetPorta());
}
