// Connection parameters: the server's host and port, database, credentials and connect
// time-out. Immutable, shared by reference.
#pragma once

#include "Types/EnderecoServidor.h"

#include <QString>
#include <memory>

class IConnectionParam {
public:
  virtual ~IConnectionParam() = default;
  virtual QString GetServidor() const = 0;
  virtual qint32 GetPorta() const = 0;
  virtual QString GetDatabase() const = 0;
  virtual QString GetUsuario() const = 0;
  virtual QString GetSenha() const = 0;
  virtual qint32 GetTimeOut() const = 0;
};

using IConnectionParamPtr = std::shared_ptr<const IConnectionParam>;

class TConnectionParam final : public IConnectionParam {
public:
  static constexpr qint32 TimeOutPadrao = 15;
  static constexpr qint32 PortaPadrao = TEnderecoServidor::PortaPadrao;

  // The address as a server record holds it, "host[:port]", read by TEnderecoServidor:
  // a text that cannot be an address raises EEnderecoServidorInvalido (an EDAError)
  // here, before any connection is tried.
  static IConnectionParamPtr Get(const QString &ServidorNomeOuIPParam, const QString &Database,
                                 const QString &Usuario, const QString &Senha);
  static IConnectionParamPtr Get(const QString &ServidorNomeOuIPParam, const QString &Database,
                                 const QString &Usuario, const QString &Senha, qint32 TimeOut);
  static IConnectionParamPtr New(const QString &ServidorNomeOuIPParam, const QString &Database,
                                 const QString &Usuario, const QString &Senha, qint32 TimeOut);
  // An address already read.
  static IConnectionParamPtr Get(const TEnderecoServidor &Endereco, const QString &Database,
                                 const QString &Usuario, const QString &Senha,
                                 qint32 TimeOut = TimeOutPadrao);

  // The server as messages name it: the host, with ":port" when it is not 3306.
  static QString Endereco(const IConnectionParam &Param);

  TConnectionParam(const TEnderecoServidor &Endereco, const QString &Database, const QString &Usuario,
                   const QString &Senha, qint32 TimeOut);

  QString GetServidor() const override { return FServidor; }
  qint32 GetPorta() const override { return FPorta; }
  QString GetDatabase() const override { return FDatabase; }
  QString GetUsuario() const override { return FUsuario; }
  QString GetSenha() const override { return FSenha; }
  qint32 GetTimeOut() const override { return FTimeOut; }

private:
  QString FServidor;
  qint32 FPorta = PortaPadrao;
  QString FDatabase;
  QString FUsuario;
  QString FSenha;
  qint32 FTimeOut = TimeOutPadrao;
};
