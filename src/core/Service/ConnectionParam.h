// Connection parameters: host (a port after a colon is split off), database,
// credentials and connect time-out. Immutable, shared by reference.
#pragma once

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
  static constexpr qint32 PortaPadrao = 3306;

  static IConnectionParamPtr Get(const QString &ServidorNomeOuIPParam, const QString &Database,
                                 const QString &Usuario, const QString &Senha);
  static IConnectionParamPtr Get(const QString &ServidorNomeOuIPParam, const QString &Database,
                                 const QString &Usuario, const QString &Senha, qint32 TimeOut);
  static IConnectionParamPtr New(const QString &ServidorNomeOuIPParam, const QString &Database,
                                 const QString &Usuario, const QString &Senha, qint32 TimeOut);

  // Splits "host:port" into host and port (3306 when none or not a number).
  static void SetServidorEPorta(const QString &Texto, QString &Servidor, qint32 &Porta);
  // True when the text carries a port (digits after a colon) that no TCP port can be:
  // 0, above 65535, or too long for a number. The splitting above would quietly use
  // 3306 for some of them and connect where the user did not ask.
  static bool PortaInvalida(const QString &Texto);
  // The server as messages name it: the host, with ":port" when it is not 3306.
  static QString Endereco(const IConnectionParam &Param);

  TConnectionParam(const QString &ServidorNomeOuIPParam, const QString &Database, const QString &Usuario,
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
