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
  return std::make_shared<const TConnectionParam>(ServidorNomeOuIPParam, Database, Usuario, Senha, TimeOut);
}

TConnectionParam::TConnectionParam(const QString &ServidorNomeOuIPParam, const QString &Database,
                                   const QString &Usuario, const QString &Senha, qint32 TimeOut)
    : FDatabase(Database), FUsuario(Usuario), FSenha(Senha), FTimeOut(TimeOut) {
  SetServidorEPorta(ServidorNomeOuIPParam, FServidor, FPorta);
}

namespace {
// The port is the run of digits after the first colon (later colons are skipped, the
// first other character ends it).
QString TextoDaPorta(const QString &Texto) {
  bool Copiando = false;
  QString TextoPorta;
  for (const QChar C : Texto) {
    if (C == QLatin1Char(':')) {
      Copiando = true;
      continue;
    }
    if (!Copiando)
      continue;
    if (C < QLatin1Char('0') || C > QLatin1Char('9'))
      break;
    TextoPorta += C;
  }
  return TextoPorta;
}
} // namespace

// The host is the text without every ":<port>".
void TConnectionParam::SetServidorEPorta(const QString &Texto, QString &Servidor, qint32 &Porta) {
  const QString TextoPorta = TextoDaPorta(Texto);
  Servidor = Texto;
  Servidor.replace(QLatin1Char(':') + TextoPorta, QString(), Qt::CaseSensitive);

  bool Ok = false;
  const qint32 Numero = TextoPorta.toInt(&Ok, 10);
  Porta = Ok ? Numero : PortaPadrao;
}

bool TConnectionParam::PortaInvalida(const QString &Texto) {
  const QString TextoPorta = TextoDaPorta(Texto);
  if (TextoPorta.isEmpty())
    return false;
  bool Ok = false;
  const qint32 Numero = TextoPorta.toInt(&Ok, 10);
  return !Ok || Numero < 1 || Numero > 65535;
}

QString TConnectionParam::Endereco(const IConnectionParam &Param) {
  return Param.GetPorta() == PortaPadrao
             ? Param.GetServidor()
             : QStringLiteral("%1:%2").arg(Param.GetServidor()).arg(Param.GetPorta());
}
